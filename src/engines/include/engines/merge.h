// The first re-construction pass: walks the skeleton file, puts the translated text of every
// segment identifier in its place, encodes every line for the drawing's version and code page and,
// on request, replaces the font name of inline font codes and the fonts of the text styles. One
// drawing line is written per skeleton line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engines/text_lookup.h"
#include "foundations/code_page.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"

namespace lexdraft {

// What a merge changed in the drawing's fonts.
struct FontChanges {
  std::uint64_t fontCodes = 0;   // inline font codes ("\f", "\F") given the replacement font
  std::uint64_t textStyles = 0;  // text styles given the new font file
};

// What one merge writes with, fixed for the pair.
struct MergeContext {
  std::int32_t ver = 0;
  // Up to AC1018: the drawing's code page; characters it lacks are written as "\U+" escapes.
  const CodePage& ansi;
  std::u16string replacementFont;  // empty: font codes stay as they are
  // Empty: text styles keep their fonts. Otherwise every text style's font file becomes this
  // file and its big font is cleared.
  std::u16string styleFontFile;
  FontChanges* fontChanges = nullptr;  // where the changes are added up, when given
};

// Reads the skeleton to its end and writes the intermediate drawing, each identifier replaced by
// its text from texts. Returns what the texts' lookups found wrong; the places of missing
// identifiers stay empty. Throws lexdraft::Error (file, line, cause) when a read or write fails.
TextFileReport mergePair(UnicodeLineReader& skeleton, TextLookup& texts,
                         AnsiLineWriter& intermediate, const MergeContext& context);

}  // namespace lexdraft
