// The first re-construction pass: walks the skeleton file, puts the translated text of every
// segment identifier in its place, encodes every line for the drawing's version and, on request,
// replaces the font name of inline font codes. One drawing line is written per skeleton line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engines/segment_texts.h"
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

// Reads the skeleton to its end and writes the intermediate drawing, each identifier replaced by
// its text from texts. Returns what the texts' lookups found wrong; the places of missing
// identifiers stay empty. Throws lexdraft::Error (file, line, cause) when a read or write fails.
TextFileReport mergePair(UnicodeLineReader& skeleton, SegmentTexts& texts,
                         AnsiLineWriter& intermediate, const MergeContext& context);

}  // namespace lexdraft
