#include "foundations/utf16_search.h"

#include <gtest/gtest.h>

#include <string>

namespace lexdraft {
namespace {

// The searches look at eight units at a time: every place in and around a block of eight, with
// and without a start inside the text, must give what a unit-by-unit search gives.
std::size_t slowFind(std::u16string_view text, std::size_t from, bool (*wanted)(char16_t)) {
  for (std::size_t i = from; i < text.size(); ++i)
    if (wanted(text[i])) return i;
  return text.size();
}

bool isMark(char16_t c) { return c == u'\\' || c == u'{' || c == u'|' || c == u'}'; }
bool isCodeEnd(char16_t c) { return c == u'\\' || c == u'{' || c == u'}' || c == u';'; }
bool isLineFeed(char16_t c) { return c == u'\n'; }

TEST(Utf16Search, AgreesWithUnitByUnitSearchAtEveryPlace) {
  // Units that share a byte with a mark, or sit just beside one, must not be taken for it.
  const char16_t lookalikes[] = {u'z',   u'~',   u'[',   u']',   0x7B00,
                                 0x017B, 0x5C5C, 0x0A0A, 0xFF7C, 0x3B3B};
  const char16_t marks[] = {u'\\', u'{', u'|', u'}', u';', u'\n'};
  for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 33u}) {
    for (char16_t filler : lookalikes) {
      const std::u16string plain(length, filler);
      for (std::size_t from = 0; from <= length; ++from) {
        EXPECT_EQ(findFormattingMark(plain, from), length);
        EXPECT_EQ(findCodeEndMark(plain, from), length);
        EXPECT_EQ(findUnit(plain, from, u'\n'), length);
      }
      for (std::size_t at = 0; at < length; ++at) {
        for (char16_t mark : marks) {
          std::u16string text = plain;
          text[at] = mark;
          for (std::size_t from : {std::size_t{0}, at, at + 1 < length ? at + 1 : at}) {
            SCOPED_TRACE(testing::Message() << "length " << length << ", mark at " << at
                                            << ", from " << from << ", filler " << int(filler));
            EXPECT_EQ(findFormattingMark(text, from), slowFind(text, from, isMark));
            EXPECT_EQ(findCodeEndMark(text, from), slowFind(text, from, isCodeEnd));
            EXPECT_EQ(findUnit(text, from, u'\n'), slowFind(text, from, isLineFeed));
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace lexdraft
