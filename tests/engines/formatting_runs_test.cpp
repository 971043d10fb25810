#include "engines/formatting_runs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "foundations/utf8.h"

namespace lexdraft {
namespace {

using Lines = std::vector<std::string>;

std::string u8(std::u16string_view text) {
  return encodeUtf8(text);
}

std::string identifier(int number) {
  char id[16];
  std::snprintf(id, sizeof id, "##%06d##", number);
  return id;
}

// The skeleton line and the segments (as written, escapes unresolved) the pieces make; numbering
// goes on from *count.
struct Split {
  std::string skeleton;
  Lines segments;
};

Split splitWithIdentifiers(std::u16string_view value, int* count) {
  std::vector<ValuePiece> pieces;
  splitFormattingRuns(value, pieces);
  Split split;
  for (const ValuePiece& piece : pieces) {
    if (piece.kind == PieceKind::Code) {
      split.skeleton += u8(piece.text);
    } else {
      split.skeleton += identifier(++*count);
      split.segments.push_back(u8(piece.text));
    }
  }
  return split;
}

struct ValueCase {
  std::u16string value;
  std::string skeleton;
  Lines segments;
};

TEST(FormattingRuns, SplitsValuesIntoCodesAndText) {
  const ValueCase cases[] = {
      {u"{\\fArial|b0|i0;Hello}\\PWorld",
       "{\\fArial|b0|i0;##000001##}\\P##000002##",
       {"Hello", "World"}},
      // \p is a code with arguments.
      {u"\\pi0.5,l1;Text", "\\pi0.5,l1;##000001##", {"Text"}},
      {u"\\pxqc;Text", "\\pxqc;##000001##", {"Text"}},
      // Codes without arguments end after their letter.
      {u"\u041F\u043E\u0434\u043F.\\~\u0438\\~\u0434\u0430\u0442\u0430",
       "##000001##\\~##000002##\\~##000003##",
       {"\xD0\x9F\xD0\xBE\xD0\xB4\xD0\xBF.", "\xD0\xB8", "\xD0\xB4\xD0\xB0\xD1\x82\xD0\xB0"}},
      {u"\\Ounder\\o normal", "\\O##000001##\\o##000002##", {"under", " normal"}},
      {u"\\A1;{\\H2.5x;Big}\\P\\Kstrike\\k",
       "\\A1;{\\H2.5x;##000001##}\\P\\K##000002##\\k",
       {"Big", "strike"}},
      {u"a\\Nb\\Xc\\ld\\Le",
       "##000001##\\N##000002##\\X##000003##\\l##000004##\\L##000005##",
       {"a", "b", "c", "d", "e"}},
      // Escapes are text, written as they are.
      {u"a\\\\b\\{c\\}", "##000001##", {"a\\\\b\\{c\\}"}},
      {u"x\\M+5BFAA\\M+5B9D8y", "##000001##", {"x\\M+5BFAA\\M+5B9D8y"}},
      {u"\\M+5FFFF", "##000001##", {"\\M+5FFFF"}},  // an escape that does not decode stays text
      {u"\\M+9ZZZZ", "\\M+9ZZZZ", {}},              // not an escape: a code running to the end
      {u"line\\U+000Abreak", "##000001##", {"line\\U+000Abreak"}},
      {u"caf\\u+00e9", "##000001##", {"caf\\u+00e9"}},
      {u"\\\\P", "##000001##", {"\\\\P"}},  // an escaped backslash, then the letter P
      {u"a\\\\\\Pb", "##000001##\\P##000002##", {"a\\\\", "b"}},
      // "|" opens a run; "}" in text is a run of its own; a lone "{" too.
      {u"5|10", "##000001##|10", {"5"}},
      {u"a}b", "##000001##}##000002##", {"a", "b"}},
      {u"{abc}", "{##000001##}", {"abc"}},
      // Before an escape that is text a brace is lone; before "\U+" it opens a run, as before.
      {u"{\\\\x}", "{##000001##}", {"\\\\x"}},
      {u"{\\M+5BFAA}", "{##000001##}", {"\\M+5BFAA"}},
      {u"{\\U+0041}", "{\\U+0041}", {}},
      // Codes only; a code cut off by the end of the value.
      {u"\\fArial;\\P", "\\fArial;\\P", {}},
      {u"ends with \\", "##000001##\\", {"ends with "}},
      {u"x\\H2", "##000001##\\H2", {"x"}},
      {u"", "", {}},
  };
  for (const auto& c : cases) {
    int count = 0;
    Split split = splitWithIdentifiers(c.value, &count);
    EXPECT_EQ(split.skeleton, c.skeleton) << u8(c.value);
    EXPECT_EQ(split.segments, c.segments) << u8(c.value);
  }
}

std::u16string randomValue(std::mt19937& random, int maxLength = 24) {
  static const std::u16string pieces[] = {
      u"\\", u"{", u"}", u"|", u";",      u"P",      u"p",          u"L",     u"l",
      u"O",  u"~", u"K", u"M", u"U",      u"u",      u"+",          u"5",     u"B",
      u"F",  u"A", u"x", u" ", u"\u00E9", u"\u5F00", u"\U0001F600", u"\xD800"};
  std::u16string value;
  const int length = static_cast<int>(random() % maxLength);
  for (int k = 0; k < length; ++k) value += pieces[random() % std::size(pieces)];
  return value;
}

TEST(FormattingRuns, PiecesJoinBackToTheValue) {
  std::mt19937 random(7);
  std::vector<ValuePiece> pieces;
  for (int i = 0; i < 50000; ++i) {
    const std::u16string value = randomValue(random);
    splitFormattingRuns(value, pieces);
    std::u16string joined;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      ASSERT_FALSE(pieces[k].text.empty()) << u8(value);
      if (k > 0) {
        ASSERT_NE(pieces[k].kind, pieces[k - 1].kind) << u8(value);
      }
      ASSERT_EQ(pieces[k].text.data(), value.data() + joined.size()) << u8(value);
      joined += pieces[k].text;
    }
    ASSERT_EQ(joined, value);
  }
}

// Plain letters in front change nothing but the first text piece, wherever the value's marks then
// fall among the blocks of units the search looks at together.
TEST(FormattingRuns, LongValuesSplitAlikeWhereverTheyStart) {
  using Pieces = std::vector<std::pair<PieceKind, std::u16string>>;
  const auto piecesOf = [](std::u16string_view value) {
    std::vector<ValuePiece> pieces;
    splitFormattingRuns(value, pieces);
    Pieces copied;
    for (const ValuePiece& piece : pieces) copied.emplace_back(piece.kind, piece.text);
    return copied;
  };
  std::mt19937 random(11);
  for (int i = 0; i < 400; ++i) {
    const std::u16string value = randomValue(random, 200);
    const Pieces alone = piecesOf(value);
    for (std::size_t lead = 1; lead <= 130; ++lead) {
      const std::u16string letters(lead, u'a');
      Pieces expected = alone;
      if (!expected.empty() && expected.front().first == PieceKind::Text) {
        expected.front().second = letters + expected.front().second;
      } else {
        expected.insert(expected.begin(), {PieceKind::Text, letters});
      }
      ASSERT_EQ(piecesOf(letters + value), expected) << u8(value) << " after " << lead;
    }
  }
}

}  // namespace
}  // namespace lexdraft
