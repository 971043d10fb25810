/*
 * Counts words in one walk over the text that remembers whether a word is open and whether it
 * holds a digit. Palabras and palabrasAscii share the walk and differ only from code unit 128 up,
 * where the first asks the code page and the second counts nothing.
 */
#include "wordcount/palabras.h"

#include <array>

namespace lexdraft {
namespace {

// kSeparator must stay 0: the table below starts zero-filled and sets only the other classes.
enum CharClass : std::uint8_t { kSeparator, kWordChar, kDigit, kQuestionMark };

// Classes by code-unit value; only A to Z are folded to lower case, nothing else matters here.
constexpr std::array<std::uint8_t, 128> kAsciiClass = [] {
  std::array<std::uint8_t, 128> table{};
  for (int c = 'a'; c <= 'z'; ++c) table[c] = kWordChar;
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = kWordChar;
  table['-'] = kWordChar;
  for (int c = '0'; c <= '9'; ++c) table[c] = kDigit;
  table['?'] = kQuestionMark;
  return table;
}();

// The walk shared by both forms; isLone decides for code units from 128 up.
template <class Unit, class IsLone>
std::uint64_t countWords(std::basic_string_view<Unit> text, int chkNumbers, IsLone isLone) {
  const bool ignoreDigitWords = chkNumbers != 0;
  std::uint64_t count = 0;
  bool inWord = false;
  bool hasDigit = false;
  for (Unit unit : text) {
    // Going through the unsigned type keeps a byte such as 0xE9 at 233 where char is signed.
    const auto c = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Unit>>(unit));
    std::uint8_t cls = c < 128 ? kAsciiClass[c] : std::uint8_t{kSeparator};
    if (cls == kWordChar) {
      inWord = true;
    } else if (cls == kDigit) {
      inWord = true;
      hasDigit = true;
    } else {
      // A lone character counts itself and also closes an open word, so "ab?cd" gives 3.
      if (cls == kQuestionMark || (c >= 128 && isLone(c))) ++count;
      if (inWord) {
        // With chkNumbers set, "Room 101" gives 1 and "A1-B", a single run, gives 0.
        if (!(ignoreDigitWords && hasDigit)) ++count;
        inWord = false;
        hasDigit = false;
      }
    }
  }
  // The end of the text closes the last word as a separator would.
  if (inWord && !(ignoreDigitWords && hasDigit)) ++count;
  return count;
}

}  // namespace

std::uint64_t Palabras(std::u16string_view text, int chkNumbers, const CodePage& ansi) {
  return countWords(text, chkNumbers, [&](std::uint32_t c) {
    return ansi.encodesAsQuestionMark(static_cast<char16_t>(c));
  });
}

std::uint64_t palabrasAscii(std::string_view text, int chkNumbers) {
  return countWords(text, chkNumbers, [](std::uint32_t) { return false; });
}

bool representsAsciiExceptQuestionMark(const CodePage& ansi) {
  for (char16_t c = 0; c < 128; ++c) {
    if (c != u'?' && ansi.encodesAsQuestionMark(c)) return false;
  }
  return true;
}

}  // namespace lexdraft
