#include "inline_codes.h"

#include <gtest/gtest.h>

#include "xliff_test_support.h"

namespace lexdraft::xliff {
namespace {

struct SplitCase {
  std::u16string run;
  std::vector<std::u16string> codes;
};

// Each code of a run becomes one tag; an opening brace takes the property codes after it along,
// but not breaks, stacked text, or another brace; joined, the codes always give the run back.
TEST(SplitCodes, CutsARunIntoCodesThatGiveItBack) {
  const std::vector<SplitCase> cases = {
      {u"}\\P{\\C1;", {u"}", u"\\P", u"{\\C1;"}},
      {u"{\\fArial|b0|i0;\\C1;\\H2.5x;", {u"{\\fArial|b0|i0;\\C1;\\H2.5x;"}},
      {u"{\\C1;\\P", {u"{\\C1;", u"\\P"}},
      {u"{\\L\\ltext", {u"{\\L\\l", u"text"}},
      {u"\\pxqc;\\A1;", {u"\\pxqc;", u"\\A1;"}},
      {u"|10", {u"|10"}},
      {u"|10;}", {u"|10;", u"}"}},
      {u"{\\S1/2;", {u"{", u"\\S1/2;"}},
      {u"{{\\C1;", {u"{", u"{\\C1;"}},
      {u"\\{\\}\\\\", {u"\\{", u"\\}", u"\\\\"}},
      {u"\\fArial", {u"\\fArial"}},
      {u"\\", {u"\\"}},
      {u"", {}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(encodeUtf8(c.run));
    std::vector<std::u16string> codes = splitCodes(c.run);
    EXPECT_EQ(codes, c.codes);
    std::u16string joined;
    for (const auto& code : codes) joined += code;
    EXPECT_EQ(joined, c.run);
  }
}

struct Expected {
  InlineItem::Kind kind;
  std::u16string content;
  CodeRole role = CodeRole::Standalone;
  bool paired = false;
  std::string id;
};

void expectItems(const std::vector<Piece>& pieces, const std::vector<Expected>& expected) {
  std::vector<InlineItem> items = inlineItems(pieces);
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    EXPECT_EQ(items[i].kind, expected[i].kind);
    EXPECT_EQ(items[i].content, expected[i].content);
    if (items[i].kind != InlineItem::Kind::Code) continue;
    EXPECT_EQ(items[i].role, expected[i].role);
    EXPECT_EQ(items[i].paired, expected[i].paired);
    EXPECT_EQ(items[i].id, expected[i].id);
  }
}

using K = InlineItem::Kind;
using R = CodeRole;

// Ids follow the order of appearance, a pair sharing one; braces pair across runs, innermost
// first, and a brace whose partner never comes stays unpaired.
TEST(InlineItems, PairsBracesAcrossRunsAndNumbersCodesInOrder) {
  expectItems({code("{\\C1;"), text("red"), code("}\\P{\\H2x;"), text("tall"), code("{"),
               text("inner"), code("}")},
              {{K::Code, u"{\\C1;", R::Open, true, "1"},
               {K::Text, u"red"},
               {K::Code, u"}", R::Close, true, "1"},
               {K::Code, u"\\P", R::Standalone, false, "2"},
               {K::Code, u"{\\H2x;", R::Open, false, "3"},
               {K::Text, u"tall"},
               {K::Code, u"{", R::Open, true, "4"},
               {K::Text, u"inner"},
               {K::Code, u"}", R::Close, true, "4"}});
  expectItems({text("a"), code("}"), text("b"), code("{\\C1;{"), text("c"), code("}}")},
              {{K::Text, u"a"},
               {K::Code, u"}", R::Close, false, "1"},
               {K::Text, u"b"},
               {K::Code, u"{\\C1;", R::Open, true, "2"},
               {K::Code, u"{", R::Open, true, "3"},
               {K::Text, u"c"},
               {K::Code, u"}", R::Close, true, "3"},
               {K::Code, u"}", R::Close, true, "2"}});
}

// Characters XML cannot hold come out on their own, in text and in codes; surrogate pairs,
// tabs, line feeds and carriage returns stay text.
TEST(InlineItems, SetsApartCharactersXmlCannotHold) {
  const std::u16string lone(1, char16_t(0xD800));
  const std::u16string mixed = u"a\u0001b" + lone + u"c\U0001F600\t\r\n\uFFFF";
  expectItems({Piece::text(mixed), Piece::code(u"\\C1;\u001F\\P")},
              {{K::Text, u"a"},
               {K::Char, u"\u0001"},
               {K::Text, u"b"},
               {K::Char, lone},
               {K::Text, u"c\U0001F600\t\r\n"},
               {K::Char, u"\uFFFF"},
               {K::Code, u"\\C1;", R::Standalone, false, "1"},
               {K::Char, u"\u001F"},
               {K::Code, u"\\P", R::Standalone, false, "2"}});
}

}  // namespace
}  // namespace lexdraft::xliff
