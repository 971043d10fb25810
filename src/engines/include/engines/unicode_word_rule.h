// The word rule, the same for every language and code page: letters of any script, decimal digits
// and "-" form words; a combining mark neither starts nor ends one; a Chinese or Japanese
// character is a word by itself; every other character separates. Counting is per code point.
#pragma once

#include <cstdint>
#include <string_view>

namespace lexdraft {

// Counts the words of texts fed to it in pieces: a word may go on from one piece to the next,
// and a surrogate pair may be split between two.
struct WordCounter {
  explicit WordCounter(bool ignoreWordsWithDigits)
      : ignoreDigitWords(ignoreWordsWithDigits ? 1u : 0u) {}

  void add(std::u16string_view text);
  // Bytes 00 to 7F, the characters of the same value; a byte from 80 up separates.
  void addAscii(std::string_view bytes);
  // Ends the text: the next piece begins a new one.
  void endText();

  std::uint32_t ignoreDigitWords;  // 1: a word holding a digit is not counted
  std::uint64_t words = 0;
  std::uint32_t inWord = 0;
  std::uint32_t hasDigit = 0;
  char16_t pendingHighSurrogate = 0;

 private:
  void addUnits(std::u16string_view units);
  void addCodeUnit(char16_t unit);
  void addCodePoint(char32_t c);
  void endWord();
};

std::uint64_t countWords(std::u16string_view text, bool ignoreWordsWithDigits);
// The same for text of bytes 00 to 7F, without widening it first.
std::uint64_t countAsciiWords(std::string_view bytes, bool ignoreWordsWithDigits);

}  // namespace lexdraft
