// How a drawing line that is no text value goes into the skeleton, whichever file the texts go to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundations/code_page.h"
#include "foundations/codecs.h"
#include "foundations/line_writer.h"

namespace lexdraft::scanning {

class SkeletonCopy {
 public:
  SkeletonCopy(UnicodeLineWriter& skeleton, std::int32_t ver, const CodePage& ansi)
      : skeleton_(skeleton), ver_(ver), ansi_(ansi) {}

  [[gnu::always_inline]] void copyLine(std::string_view line) {
    if (line.size() <= 1) {
      if (line.empty()) {
        skeleton_.writeLine(u" ");
        return;
      }
      if (line[0] == ' ') {
        // A real one-space line must not read back as an empty drawing line.
        skeleton_.writeLine(u"\\U+0020");
        return;
      }
    }
    if (skeleton_.writeAsciiLine(line)) return;
    writeDecodedLine(line);
  }

 private:
  [[gnu::noinline]] void writeDecodedLine(std::string_view line) {
    skeleton_.writeLine(decodeDrawingTextReusing(line, ver_, ansi_, decoded_));
  }

  UnicodeLineWriter& skeleton_;
  const std::int32_t ver_;
  const CodePage& ansi_;
  std::u16string decoded_;
};

}  // namespace lexdraft::scanning
