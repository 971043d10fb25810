// The extraction scanner: walks a drawing's lines, finds the translatable text values of the chosen
// objects, splits them into formatting runs and segments, and writes the translation file pair.
#pragma once

#include <cstdint>
#include <functional>

#include "foundations/code_page.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"

namespace lexdraft {

// Identifiers have six digits; re-construction reads no more.
inline constexpr std::uint64_t kMaxSegmentsPerDrawing = 999'999;

// Which objects are extracted, and whether identifier lines carry coordinates.
struct ScanOptions {
  bool dtext = true;
  bool mtext = true;
  bool leader = true;
  bool otherObjects = false;
  bool includeCoordinates = false;
};

// Everything one scan writes to and reads besides the lines.
struct ScanTarget {
  std::int32_t ver = 0;
  const CodePage& ansi;
  ScanOptions options;
  UnicodeLineWriter& textFile;
  UnicodeLineWriter& skeletonFile;
  std::function<void()> onTenthSegment;  // after every tenth segment
  // Whether the pair may be written on a second thread, behind the scanner.
  bool secondThread = false;
};

// Scans every line of the reader, writing one skeleton line per drawing line and an identifier
// line and a text line per segment. A segment's text has its escapes resolved, but NUL, LF and CR
// are written as "\U+0000", "\U+000A" and "\U+000D", so that it stays one line. Errors carry the
// drawing's path and line number.
void scanDrawing(AnsiLineReader& lines, ScanTarget& target);

}  // namespace lexdraft
