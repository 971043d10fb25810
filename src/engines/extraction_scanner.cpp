/*
 * Runs one scanner template over a drawing's lines with either of two receivers for the output: a
 * direct sink, or a hand-off chosen when target.secondThread is set.
 */
#include "engines/extraction_scanner.h"

#include <cstdint>

#include "drawing_scanner.h"
#include "pair_hand_off.h"
#include "pair_sink.h"
#include "scan_line_by_line.h"

namespace lexdraft {

using scanning::PairSink;

void scanDrawing(AnsiLineReader& lines, ScanTarget& target) {
  if (target.secondThread) {
    scanning::PairHandOff handOff(lines, target);
    scanning::DrawingScanner<scanning::PairHandOff> scanner(handOff, target.ver, target.ansi,
                                                            target.options, nullptr);
    scanner.scan(lines);
    // Comes after the scan, when the scanner has nothing more to pass to handOff.
    handOff.finish();
    return;
  }
  PairSink sink(target);
  scanning::DrawingScanner<PairSink> scanner(sink, target.ver, target.ansi, target.options,
                                             target.onTenthSegment);
  scanner.scan(lines);
}

// Does not look at target.secondThread: the output goes through PairSink even when the flag is
// set.
void scanDrawingLineByLine(AnsiLineReader& lines, ScanTarget& target) {
  PairSink sink(target);
  scanning::DrawingScanner<PairSink> scanner(sink, target.ver, target.ansi, target.options,
                                             target.onTenthSegment);
  scanner.scanLineByLine(lines);
}

}  // namespace lexdraft
