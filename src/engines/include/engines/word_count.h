// The word count: the words of the segments that extraction with the same options would write,
// found by the extraction scanner itself and counted by the word rule.
#pragma once

#include <cstdint>
#include <functional>

#include "engines/extraction_scanner.h"
#include "foundations/code_page.h"
#include "foundations/line_reader.h"

namespace lexdraft {

struct WordCountTarget {
  std::int32_t ver = 0;
  const CodePage& ansi;
  ScanOptions options;  // coordinates are of no account here
  bool ignoreWordsWithDigits = true;
  std::function<void()> onTenthSegment;  // after every tenth segment
  // Whether segments may be counted on a second thread: worth it when the drawing is the only one
  // counted at the time, not when every core already counts one.
  bool secondThread = false;
};

struct DrawingWords {
  std::uint64_t words = 0;
  std::uint64_t segments = 0;
};

// Counts the words of every segment of the drawing; a segment's escapes are resolved first, and
// a malformed "\U+" escape counts as the characters it is written with. Errors carry the drawing's
// path and line number.
DrawingWords countDrawingWords(AnsiLineReader& lines, const WordCountTarget& target);

}  // namespace lexdraft
