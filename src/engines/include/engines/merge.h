// The first re-construction pass: walks the skeleton file, puts the translated text of every
// segment identifier in its place, encodes every line for the drawing's version and, on request,
// replaces the font name of inline font codes. One drawing line is written per skeleton line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundations/code_page.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"

namespace lexdraft {

// What one merge writes with, fixed for the pair.
struct MergeContext {
  std::int32_t ver = 0;
  const CodePage& ansi;
  std::u16string replacementFont;  // empty: font codes stay as they are
};

// Reads the skeleton to its end and writes the intermediate drawing. Returns the identifiers that
// were not found; their places stay empty. Throws lexdraft::Error (file, line, cause) when a read
// fails or an identifier line is the last line of the text file.
std::vector<std::string> mergePair(UnicodeLineReader& skeleton, UnicodeLineReader& textFile,
                                   AnsiLineWriter& intermediate, const MergeContext& context);

}  // namespace lexdraft
