// Inline codes of multi-line texts and control codes of single-line texts, applied.
#include <gtest/gtest.h>

#include "preview/model/mtext_format.h"
#include "preview/model/text_codes.h"
#include "preview_test_support.h"

namespace lexdraft::preview {
namespace {

using testing::u16;
using testing::utf8;

TEST(TextCodes, SpecialCharactersAndCarets) {
  // Three digits after "%%" are a character code: in "%%065BC" 65 is "A" and "BC" follows
  // unchanged. A third percent sign yields one literal "%", while a lone "%" stays as it is. After
  // a caret, "I" gives a space, "J" gives nothing and a space gives the caret itself; a caret at
  // the very end has nothing to combine with and is kept.
  const std::pair<const char*, const char*> cases[] = {
      {"45%%d", "45\u00B0"}, {"%%p0.5 %%C20", "\u00B10.5 \u00D820"},
      {"100%%%", "100%"},    {"%%065BC", "ABC"},
      {"%%u", ""},           {"50%", "50%"},
      {"%%z", "%%z"},  // unknown: as written
      {"a^Ib", "a b"},       {"a^Jb", "ab"},
      {"x^ y", "x^y"},       {"end^", "end^"},
  };
  for (auto [value, shown] : cases) {
    EXPECT_EQ(utf8(resolveTextCodes(u16(value)).text), shown) << value;
  }
}

TEST(TextCodes, UnderlineAndOverlineSwitches) {
  // The ranges are half-open offsets into the shown text "abcd", not into the source with its
  // codes. The second "%%u" closes the underline after "ab", giving 0 to 2; "%%o" opens at "d",
  // offset 3, and with no closing code its range ends at the text length, 4.
  PlainText t = resolveTextCodes(u"%%uab%%uc%%od");
  EXPECT_EQ(utf8(t.text), "abcd");
  ASSERT_EQ(t.underlined.size(), 1u);
  EXPECT_EQ(t.underlined[0], (std::pair<std::size_t, std::size_t>{0, 2}));
  ASSERT_EQ(t.overlined.size(), 1u);  // open to the end
  EXPECT_EQ(t.overlined[0], (std::pair<std::size_t, std::size_t>{3, 4}));
}

TEST(MTextFormat, ShownTextOfInlineCodes) {
  // In the stacked fractions the separator is shown as "/", even when it was written as "^". The
  // leading "1" is ordinary text, so "1\S1/2;" reads "11/2".
  const std::pair<const char*, const char*> cases[] = {
      {"one\\Ptwo", "one\ntwo"},
      {"{\\fArial|b1|i0;bold} plain", "bold plain"},
      {"\\H2.5;big\\H0.5x;small", "bigsmall"},
      {"\\C1;red{\\C5;blue}", "redblue"},
      {"\\Lunder\\l \\Oover\\o \\Kstrike\\k", "under over strike"},
      {"1\\S1/2;\" and \\S+0.1^-0.2;", "11/2\" and +0.1/-0.2"},
      {"a\\~b", "a\u00A0b"},
      {"\\\\ \\{ \\}", "\\ { }"},
      {"\\pxqc;centred\\Wl0.8;\\T1.1;\\Q15;\\A1;x", "centredx"},
      {"%%d %%p %%c", "\u00B0 \u00B1 \u00D8"},
      {"caf\\U+00E9 \\U+4e2d", "caf\u00E9 \u4E2D"},
      {"no\\U+12", "no\\U+12"},  // a malformed escape stays
      {"\\Ffont.shx;x\\Nnext column", "x\nnext column"},
      {"}}{{unbalanced", "unbalanced"},
      {"tail\\", "tail\\"},
      {"\\H;\\C;\\S;x", "x"},  // codes without arguments change nothing
  };
  for (auto [value, shown] : cases) {
    EXPECT_EQ(utf8(parseMText(u16(value), 1).plainText()), shown) << value;
  }
}

TEST(MTextFormat, RunStylesFollowCodesAndGroups) {
  // The 2.5 passed in is the starting height, and "\H2x" multiplies it, so "b" gets 5. The codes
  // split the first paragraph into the runs "a", "b" and "c".
  MTextContent c = parseMText(u"a{\\H2x;\\fTimes;\\C3;\\Lb}c\\P\\pqr;d", 2.5);
  ASSERT_EQ(c.paragraphs.size(), 2u);
  const auto& runs = c.paragraphs[0].runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_DOUBLE_EQ(runs[0].style.height, 2.5);
  EXPECT_DOUBLE_EQ(runs[1].style.height, 5);
  EXPECT_EQ(utf8(runs[1].style.fontFamily), "Times");
  ASSERT_TRUE(runs[1].style.colour.has_value());
  EXPECT_EQ(runs[1].style.colour->index, 3);
  EXPECT_TRUE(runs[1].style.underline);
  // The group's end restores everything.
  EXPECT_DOUBLE_EQ(runs[2].style.height, 2.5);
  EXPECT_FALSE(runs[2].style.colour.has_value());
  EXPECT_FALSE(runs[2].style.underline);
  EXPECT_EQ(c.paragraphs[1].alignment, ParagraphAlignment::Right);
}

TEST(MTextFormat, DeepNestingIsBounded) {
  // Each brace opens another group, so a parser that used call stack for every level could run out
  // here. The "x" at the centre must still be shown.
  std::u16string value(100000, u'{');
  value += u"x";
  value += std::u16string(100000, u'}');
  EXPECT_EQ(utf8(parseMText(value, 1).plainText()), "x");
}

}  // namespace
}  // namespace lexdraft::preview
