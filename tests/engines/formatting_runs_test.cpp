#include "engines/formatting_runs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "engines/extraction_scanner.h"
#include "foundations/codecs.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"
#include "foundations/utf8.h"
#include "support/test_support.h"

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

std::u16string randomValue(std::mt19937& random) {
  static const std::u16string pieces[] = {
      u"\\", u"{", u"}", u"|", u";",      u"P",      u"p",          u"L",     u"l",
      u"O",  u"~", u"K", u"M", u"U",      u"u",      u"+",          u"5",     u"B",
      u"F",  u"A", u"x", u" ", u"\u00E9", u"\u5F00", u"\U0001F600", u"\xD800"};
  std::u16string value;
  const int length = static_cast<int>(random() % 24);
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
      if (k > 0) ASSERT_NE(pieces[k].kind, pieces[k - 1].kind) << u8(value);
      ASSERT_EQ(pieces[k].text.data(), value.data() + joined.size()) << u8(value);
      joined += pieces[k].text;
    }
    ASSERT_EQ(joined, value);
  }
}

// Values made of the codes that split as they always have: plain text, \P, \L, \l, codes with
// arguments, braces, "|", Unicode escapes.
std::u16string unchangedKindOfValue(std::mt19937& random) {
  static const std::u16string pieces[] = {
      u"Hello",    u" ",        u"world",    u"5",        u"10.5",     u"\u00C9tage",
      u"\u5F00",   u"P",        u"L",        u";",        u"|",        u"{",
      u"}",        u"{\\",      u"\\P",      u"\\L",      u"\\l",      u"\\fArial|b1|i0;",
      u"\\H2.5x;", u"\\A1;",    u"\\C3;",    u"\\S1/2;",  u"\\T1.1;",  u"\\Q15;",
      u"\\W0.8;",  u"\\U+00C9", u"\\U+4E2D", u"\\u+00e9", u"\\fSimSun"};
  std::u16string value;
  const int length = 1 + static_cast<int>(random() % 10);
  for (int k = 0; k < length; ++k) value += pieces[random() % std::size(pieces)];
  if (random() % 8 == 0) value += u"\\";
  return value;
}

bool usesAmendedCodes(std::u16string_view value) {
  for (std::u16string_view changed : {u"\\\\", u"\\{", u"\\}", u"\\M", u"\\p", u"\\O", u"\\o",
                                      u"\\K", u"\\k", u"\\N", u"\\X", u"\\~"})
    if (value.find(changed) != std::u16string_view::npos) return true;
  return false;
}

Lines crlfSplit(const std::string& text) {
  Lines lines;
  std::size_t start = 0, end;
  while ((end = text.find("\r\n", start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(FormattingRuns, SplitsAsTheScannerDidWhereNothingChanged) {
  std::mt19937 random(11);
  std::vector<std::u16string> values;
  while (values.size() < 3000) {
    std::u16string value = unchangedKindOfValue(random);
    if (!usesAmendedCodes(value)) values.push_back(value);
  }
  // Each value is the text of a TEXT object of its own, so every one of them is split.
  testing::TempDir dir;
  std::string drawing;
  for (const auto& value : values) drawing += "AcDbText\r\n  1\r\n" + encodeUtf8(value) + "\r\n";
  testing::writeFile(dir.file("d.dxf"), drawing);
  {
    UnicodeLineWriter textFile(dir.file("t1.txt"));
    UnicodeLineWriter skeletonFile(dir.file("t2.txt"));
    CodePage utf8 = CodePage::utf8();
    ScanTarget target{1021, utf8, {}, textFile, skeletonFile, {}};
    AnsiLineReader lines(dir.file("d.dxf"));
    scanDrawing(lines, target);
    textFile.commit();
    skeletonFile.commit();
  }
  const Lines text = crlfSplit(testing::fromUtf16le(testing::readFile(dir.file("t1.txt"))));
  const Lines skeleton = crlfSplit(testing::fromUtf16le(testing::readFile(dir.file("t2.txt"))));
  ASSERT_EQ(skeleton.size(), 3 * values.size());

  int count = 0;
  std::size_t textLine = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    Split split = splitWithIdentifiers(values[i], &count);
    EXPECT_EQ(split.skeleton, skeleton[3 * i + 2]) << u8(values[i]);
    for (const std::string& segment : split.segments) {
      ASSERT_LT(textLine + 1, text.size());
      EXPECT_EQ(text[textLine], identifier(static_cast<int>(textLine / 2 + 1)));
      EXPECT_EQ(u8(resolveUnicodeEscapes(decodeUtf8(segment))), text[textLine + 1]) << u8(values[i]);
      textLine += 2;
    }
  }
  EXPECT_EQ(textLine, text.size());
}

}  // namespace
}  // namespace lexdraft
