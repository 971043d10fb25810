// Most skeleton lines come out of the merge and the re-splitting as their own characters, one
// byte each: group codes, numbers, names. Taking such lines a block at a time, without looking at
// each one twice, is what makes re-construction fast.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "resplit_lines.h"

namespace lexdraft {

struct PlainLineRun {
  std::size_t units = 0;    // code units taken, line ends included: as many bytes were written
  std::uint64_t lines = 0;  // whole lines taken
};

// Takes the leading lines of `lines` that the merge copies unchanged, and with `resplit` the
// re-splitting too, and writes their bytes with their line ends to dst, which has room for
// lines.size() bytes. Such a line holds units 01 to 7F without "#", ends with CR LF and is no
// stand-in for an empty line (" ", "\U+0020"); for the re-splitting it is no "  3", a "  1" only
// outside MTEXT, and a subclass marker updates whether it is in an MTEXT. The caller makes sure
// that the re-splitting holds no group code (held1 and held3 false) and that lines of bytes 01 to
// 7F go out as they are. A line that ends beyond `lines` is not taken.
PlainLineRun takePlainLines(std::u16string_view lines, char* dst, ResplitState* resplit);

// What the merge learns, taking lines without following the re-splitting, for a re-splitting
// that comes behind it: the leading lines up to the first "  1" or "  3" line are copied
// unchanged by a re-splitting that holds no group code when they come, and the last subclass
// marker among them says whether it is in an MTEXT after them.
struct ResplitCopy {
  enum class MText { Unchanged, Enters, Leaves };
  std::size_t units = 0;  // bytes of those leading lines, line ends included
  MText mtextAfter = MText::Unchanged;
};
PlainLineRun takePlainLines(std::u16string_view lines, char* dst, ResplitCopy& copy);

// The same for the re-splitting alone, over lines of the intermediate drawing: lines of bytes 01
// to 7F ended by CR LF, taken by the same rules ("#" allowed), which resplitLine would write as
// they are. Their bytes stay where they are.
PlainLineRun takeResplitUnchangedLines(std::string_view lines, ResplitState& state);

}  // namespace lexdraft
