// The word rule: how many words one piece of decoded drawing text holds.
//
// A word is a run of ASCII letters, hyphens and digits; every other character separates words.
// "?" and every character the ANSI code page cannot represent also count as one word each.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "foundations/code_page.h"

namespace lexdraft {

// The number of words in text; with ignoreWordsWithDigits, words that hold a digit are not
// counted. Representable means the code page's own table has the character; best-fit mappings do
// not count.
std::uint64_t countWords(std::u16string_view text, bool ignoreWordsWithDigits,
                         const CodePage& ansi);

// What one code unit is to the word rule, as bits: a separator is 0, a letter (or "-") kWordChar,
// a digit kWordChar | kDigit, and "?" or a character the code page lacks kLoneCharacter.
enum WordFlags : std::uint8_t { kWordChar = 1, kDigit = 2, kLoneCharacter = 4 };

// Flags by code-unit value: A to Z fold onto a to z, and no other case mapping can make a letter,
// so nothing else is lower-cased. "?" is the one ASCII lone character.
inline constexpr std::array<std::uint8_t, 128> kAsciiWordFlags = [] {
  std::array<std::uint8_t, 128> table{};
  for (int c = 'a'; c <= 'z'; ++c) table[c] = kWordChar;
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = kWordChar;
  table['-'] = kWordChar;
  for (int c = '0'; c <= '9'; ++c) table[c] = kWordChar | kDigit;
  table['?'] = kLoneCharacter;
  return table;
}();

// The word rule fed one code unit at a time, for callers that walk the text themselves. Without
// branches: words and letters alternate too irregularly for a branch predictor.
struct WordTally {
  std::uint32_t ignoreDigitWords = 1;  // words holding a digit are left out: 1, else 0
  std::uint64_t words = 0;
  std::uint32_t inWord = 0;
  std::uint32_t hasDigit = 0;

  void add(std::uint8_t flags) {
    const std::uint32_t wordChar = flags & kWordChar;
    const std::uint32_t digit = (flags & kDigit) >> 1;
    const std::uint32_t lone = (flags & kLoneCharacter) >> 2;
    // A lone character is a word; a word ends at any character that is no word character.
    words += lone + (inWord & ~wordChar & ~(ignoreDigitWords & hasDigit));
    hasDigit = (hasDigit & wordChar) | digit;
    inWord = wordChar;
  }
  // The count once the text has ended.
  std::uint64_t finish() {
    words += inWord & ~(ignoreDigitWords & hasDigit) & 1u;
    inWord = 0;
    hasDigit = 0;
    return words;
  }
};

// True when every ASCII character but "?" converts to the code page without becoming "?", so that
// kAsciiWordFlags alone decides for ASCII text.
bool representsAsciiExceptQuestionMark(const CodePage& ansi);

}  // namespace lexdraft
