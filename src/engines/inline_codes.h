// A unit's pieces as XLIFF inline content: text, characters XML cannot hold, and one inline code
// per formatting code, braces paired. Shared by the writers and the reader's check.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engines/xliff_unit.h"

namespace lexdraft::xliff {

// How a code takes part in the unit's structure: "{…" opens a group, "}" closes it.
enum class CodeRole { Open, Close, Standalone };

struct InlineItem {
  enum class Kind { Text, Char, Code };
  Kind kind = Kind::Text;
  // Text: the text; Char: one character (or lone surrogate) XML cannot hold; Code: the native code.
  std::u16string content;
  CodeRole role = CodeRole::Standalone;
  bool paired = false;  // an Open or Close whose partner is in the same unit
  std::string id;       // codes only: "1", "2"… in order of appearance; a pair shares one
};

// The inline content of a unit's source.
std::vector<InlineItem> inlineItems(const std::vector<Piece>& pieces);

// The codes of one run of formatting codes, in order; joined they give the run back. An opening
// brace keeps the property codes that follow it in the run ("{\fArial|b0;\C1;" is one code), so
// a formatted stretch shows as one pair of tags.
std::vector<std::u16string> splitCodes(std::u16string_view run);

CodeRole roleOf(std::u16string_view code);

// False for the characters XML 1.0 cannot hold (most C0 controls, U+FFFE, U+FFFF) and for
// surrogates; a caller tests surrogate pairs before.
bool isXmlCharacter(char16_t unit);

// A short readable form of a code for a CAT tool to show ("¶" for "\P"); empty when the code
// reads well enough as it is.
std::u16string_view displayForm(std::u16string_view code);

// Appends the pieces, merging neighbours of the same kind.
void appendPiece(std::vector<Piece>& pieces, Piece::Kind kind, std::u16string_view content);

}  // namespace lexdraft::xliff
