// Extraction to XLIFF: the same scan as the text pair's, but each text value becomes one unit
// (its formatting runs as inline codes, its object as notes) and one identifier in the skeleton.
#pragma once

#include <cstdint>
#include <functional>

#include "engines/extraction_scanner.h"
#include "engines/xliff_writer.h"
#include "foundations/code_page.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"

namespace lexdraft {

struct XliffScanTarget {
  std::int32_t ver = 0;
  const CodePage& ansi;
  ScanOptions options;  // with coordinates, each unit notes its insertion point
  XliffWriter& xliff;
  UnicodeLineWriter& skeletonFile;
  std::function<void()> onTenthSegment;  // after every tenth segment
};

// Scans every line of the reader, writing one skeleton line per drawing line: a value with text
// becomes its identifier there ("##000007##" for unit 7, numbered from 1 in drawing order), a
// value of codes only stays as it is. Returns the number of units. Errors carry the drawing's path
// and line number.
std::uint64_t scanDrawingToXliff(AnsiLineReader& lines, XliffScanTarget& target);

}  // namespace lexdraft
