// The extraction scanner's plain path, which scanDrawing's short paths are checked against: every
// line goes through the step that handles every case, and every text value is decoded and cut by
// splitFormattingRuns (no shortcut for values of plain ASCII).
#pragma once

#include "engines/extraction_scanner.h"
#include "foundations/line_reader.h"

namespace lexdraft {

// Writes the same pair as scanDrawing, more slowly.
void scanDrawingLineByLine(AnsiLineReader& lines, ScanTarget& target);

}  // namespace lexdraft
