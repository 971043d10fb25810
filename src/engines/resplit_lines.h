// The re-splitting line by line, for the one-pass re-construction, which feeds it the lines the
// merge writes and copies the unchanged ones itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engines/resplit.h"
#include "foundations/code_page.h"
#include "foundations/line_writer.h"
#include "line_buffer.h"

namespace lexdraft {

// State carried from one line to the next; fresh for every pair.
struct ResplitState {
  bool inMText = false;  // the last subclass marker line read was "AcDbMText"
  bool held3 = false;  // a "  3" line was read and not yet written
  bool held1 = false;  // a "  1" line of an MTEXT object was read and not yet written
  // 1-based position where the next chunk of a value begins, and the length of the chunk being
  // cut. Positions are not limited to 16 bits: a value of any length is cut.
  std::size_t chunkStart = 1;
  std::size_t chunkLen = kChunkLength;
};

// Where the pass writes, fixed for the pair, with working buffers kept from line to line.
struct ResplitTarget {
  LineBuffer target;  // flushed by the caller when the pass is done
  std::int32_t ver = 0;
  const CodePage& ansi;
  bool asciiAsIs = false;  // lines of bytes 01 to 7F are their own characters and go out as read
  std::u16string decoded;  // storage for decoded lines, reused
  std::string encoded;
  bool cutByBytes = false;  // values are cut by the bytes of a multi-byte code page
  // A single-byte code page whose every byte is one character that encodes back to it: lines are
  // cut as they are, without decoding them first.
  bool bytesAreCharacters = false;
  std::u16string widened;
  std::vector<std::size_t> cuts;
  // The lines were just written by the merge, whose UTF-8 encoder makes every line well formed
  // (a lone surrogate becomes U+FFFD): they need no check before being handled as bytes.
  bool wellFormedUtf8 = false;
};

ResplitTarget resplitTargetFor(AnsiLineWriter& target, std::int32_t ver, const CodePage& ansi);

// Handles one line of the intermediate drawing (bytes, without the line end).
void resplitLine(ResplitState& state, ResplitTarget& target, std::string_view line);

// Handles whole lines of the intermediate drawing, each with its line end (CR LF or a lone LF),
// as reading them back one by one would give them; runs of lines written as they are go out in
// one piece.
void resplitLines(ResplitState& state, ResplitTarget& target, std::string_view lines);

// True when resplitLine would write the line as it is and change no state, so that a caller
// holding the line's bytes may copy them itself: the common line between the objects' texts. A
// line holding a line feed is never such a line (read back, it would be two).
bool resplitCopiesUnchanged(const ResplitState& state, const ResplitTarget& target,
                            std::string_view line);

}  // namespace lexdraft
