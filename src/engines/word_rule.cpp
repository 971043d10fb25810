/*
 * Counts words by passing the flags of each code unit to a tally, and tests how a code page
 * encodes ASCII.
 */
#include "engines/word_rule.h"

namespace lexdraft {

std::uint64_t countWords(std::u16string_view text, bool ignoreWordsWithDigits,
                         const CodePage& ansi) {
  WordTally tally{ignoreWordsWithDigits ? 1u : 0u};
  for (char16_t c : text) {
    std::uint8_t flags = c < 128 ? kAsciiWordFlags[c] : 0;
    // The code page is asked only about units without word flags of their own.
    if (flags == 0 && ansi.encodesAsQuestionMark(c)) flags = kLoneCharacter;
    tally.add(flags);
  }
  return tally.finish();
}

bool representsAsciiExceptQuestionMark(const CodePage& ansi) {
  for (char16_t c = 0; c < 128; ++c) {
    if (c != u'?' && ansi.encodesAsQuestionMark(c)) return false;
  }
  return true;
}

}  // namespace lexdraft
