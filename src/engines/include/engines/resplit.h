// The second re-construction pass: copies the intermediate drawing to the target drawing, cuts
// MTEXT values longer than 254 characters into group-3 chunks and a final group-1 value, and
// writes blank group-3 values as empty lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engines/line_buffer.h"
#include "foundations/code_page.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"

namespace lexdraft {

// Longest value a chunk may carry.
inline constexpr std::size_t kChunkLength = 254;

// State carried from one line to the next; fresh for every pair.
struct ResplitState {
  bool inMText = false;  // the last subclass marker line read was "AcDbMText"
  // 1: a "  3" line was read and not yet written; 2: it and its value were just written.
  int held3 = 0;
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
  std::u16string decoded;
  std::string encoded;
};

ResplitTarget resplitTargetFor(AnsiLineWriter& target, std::int32_t ver, const CodePage& ansi);

// Handles one line of the intermediate drawing (bytes, without the line end).
void resplitLine(ResplitState& state, ResplitTarget& target, std::string_view line);

// True when resplitLine would write the line as it is and change no state, so that a caller
// holding the line's bytes may copy them itself: the common line between the objects' texts. A
// line holding a line feed is never such a line (read back, it would be two).
bool resplitCopiesUnchanged(const ResplitState& state, const ResplitTarget& target,
                            std::string_view line);

// Reads the intermediate drawing to its end and writes the target drawing, decoding and encoding
// every line for ver. Lengths count the characters (UTF-16 code units) of the decoded line.
// Throws lexdraft::Error when a read or write fails.
void resplitMText(AnsiLineReader& intermediate, AnsiLineWriter& target, std::int32_t ver,
                  const CodePage& ansi);

}  // namespace lexdraft
