// The extraction scanner's plain path, which scanDrawing's short path for ordinary lines is
// checked against: every line goes through the step that handles every case.
#pragma once

#include "engines/extraction_scanner.h"
#include "foundations/line_reader.h"

namespace lexdraft {

// Writes the same pair as scanDrawing, more slowly.
void scanDrawingLineByLine(AnsiLineReader& lines, ScanTarget& target);

}  // namespace lexdraft
