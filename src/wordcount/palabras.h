// The word rule: how many words one piece of decoded drawing text holds.
//
// A word is a run of ASCII letters, hyphens and digits; every other character separates words.
// "?" and every character the ANSI code page cannot represent also count as one word each.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundations/code_page.h"

namespace lexdraft {

// The number of words in text. With chkNumbers not 0, words that hold a digit are not counted.
// Representable means the code page's own table has the character; best-fit mappings do not count.
std::uint64_t Palabras(std::u16string_view text, int chkNumbers, const CodePage& ansi);

// The same rule for text that holds only ASCII characters, read as themselves, where "?" is the
// only lone-character word. Gives Palabras's result only when ansi represents every other ASCII
// character (see representsAsciiExceptQuestionMark).
std::uint64_t palabrasAscii(std::string_view text, int chkNumbers);

// True when every ASCII character but "?" converts to the code page without becoming "?".
bool representsAsciiExceptQuestionMark(const CodePage& ansi);

}  // namespace lexdraft
