// The analysis: segments, words and characters of each drawing, split by where a text was first
// seen in the batch.
#include "engines/text_analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/word_count.h"
#include "foundations/line_reader.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using Lines = std::vector<std::string>;
using testing::TempDir;

// A drawing of AC1021 (UTF-8) with one TEXT object per value.
Lines textObjects(const std::vector<std::string>& values) {
  Lines lines;
  for (const std::string& value : values) {
    lines.insert(lines.end(), {"  0", "TEXT", "100", "AcDbText", "  1", value});
  }
  lines.insert(lines.end(), {"  0", "EOF"});
  return lines;
}

// Analyses the drawings one after another as one batch.
std::vector<RepetitionFigures> analyseBatch(const std::vector<Lines>& drawings, SeenTexts& seen) {
  TempDir dir;
  std::vector<RepetitionFigures> figures;
  for (std::size_t i = 0; i < drawings.size(); ++i) {
    const std::string path = dir.file("d" + std::to_string(i) + ".dxf");
    testing::writeFile(path, testing::crlfLines(drawings[i]));
    AnsiLineReader lines(path);
    const WordCountTarget target{1021, CodePage::windows1252(), {}, true, {}};
    figures.push_back(analyseDrawingTexts(lines, target, seen, static_cast<std::uint32_t>(i)));
  }
  return figures;
}

std::vector<RepetitionFigures> analyseBatch(const std::vector<Lines>& drawings) {
  SeenTexts seen;
  return analyseBatch(drawings, seen);
}

TextFigures figures(std::uint64_t segments, std::uint64_t words, std::uint64_t characters,
                    std::uint64_t withSpaces) {
  return TextFigures{segments, words, characters, withSpaces};
}

// Three sheets of one job: a title block on every sheet, a note twice on the first, a Chinese
// drawing number on the second.
TEST(TextAnalysis, EveryFigureOfThreeSheets) {
  const std::string title = "ACME Engineering Ltd";         // 3 words, 18 + 2 characters
  const std::string note = "Check all dimensions on site";  // 5 words, 24 + 4
  const std::string number = "\xE5\x9B\xBE\xE7\xBA\xB8\xE7\xBC\x96\xE5\x8F\xB7";  // 4 + 0
  const std::vector<RepetitionFigures> sheets = analyseBatch({
      textObjects({title, note, "  " + note + " ", "Sheet 1"}),
      textObjects({title, number, number, note}),
      // "\P" cuts off the title on the decoded path; the space makes another text of the number.
      {"  0", "MTEXT", "100", "AcDbMText", "  1", "\\P" + title + "\\PSheet 1", "  0", "TEXT",
       "100", "AcDbText", "  1", "\xE5\x9B\xBE\xE7\xBA\xB8 \xE7\xBC\x96\xE5\x8F\xB7\xE2\x80\x83",
       "  0", "EOF"},
  });
  ASSERT_EQ(sheets.size(), 3u);

  // "Sheet 1": the digit word is left out, 6 + 1 characters.
  EXPECT_EQ(sheets[0].fresh, figures(3, 9, 48, 55));
  EXPECT_EQ(sheets[0].repeatedWithin, figures(1, 5, 24, 28));
  EXPECT_EQ(sheets[0].repeatedAcross, figures(0, 0, 0, 0));
  EXPECT_EQ(sheets[0].all, figures(4, 14, 72, 83));

  EXPECT_EQ(sheets[1].fresh, figures(1, 4, 4, 4));
  EXPECT_EQ(sheets[1].repeatedWithin, figures(1, 4, 4, 4));
  EXPECT_EQ(sheets[1].repeatedAcross, figures(2, 8, 42, 48));
  EXPECT_EQ(sheets[1].all, figures(4, 16, 50, 56));

  // The trailing em space is trimmed; the inner space counts with spaces only.
  EXPECT_EQ(sheets[2].fresh, figures(1, 4, 4, 5));
  EXPECT_EQ(sheets[2].repeatedWithin, figures(0, 0, 0, 0));
  EXPECT_EQ(sheets[2].repeatedAcross, figures(2, 4, 24, 27));
  EXPECT_EQ(sheets[2].all, figures(3, 8, 28, 32));
}

TEST(TextAnalysis, SegmentsAndWordsAreThoseOfTheWordCount) {
  const Lines drawing = {"  0", "MTEXT",
                         "100", "AcDbMText",
                         "  3", "{\\fArial|b0;Hello wor",
                         "  1", "ld}\\PSecond \\U+4E2D line",
                         "  0", "TEXT",
                         "100", "AcDbText",
                         "  1", "   ",
                         "  0", "TEXT",
                         "100", "AcDbText",
                         "  1", "A4 sheet",
                         "  0", "EOF"};
  TempDir dir;
  testing::writeFile(dir.file("d.dxf"), testing::crlfLines(drawing));
  const WordCountTarget target{1021, CodePage::windows1252(), {}, true, {}};
  AnsiLineReader forCount(dir.file("d.dxf"));
  const DrawingWords counted = countDrawingWords(forCount, target);
  const RepetitionFigures analysed = analyseBatch({drawing})[0];
  EXPECT_EQ(analysed.all.segments, counted.segments);
  EXPECT_EQ(analysed.all.words, counted.words);
  // A segment of spaces alone is one segment of no characters.
  EXPECT_EQ(analysed.all, figures(4, 6, 28, 32));
}

TEST(TextAnalysis, ManyTextsAreToldApartAndFoundAgain) {
  std::vector<std::string> values;
  for (int i = 0; i < 20000; ++i)
    values.push_back("Text number " + std::string(1, 'a' + i % 26) + std::to_string(i) + "x");
  SeenTexts seen;
  const std::vector<RepetitionFigures> batch =
      analyseBatch({textObjects(values), textObjects(values)}, seen);
  EXPECT_EQ(batch[0].fresh.segments, 20000u);
  EXPECT_EQ(batch[0].repeatedWithin.segments, 0u);
  EXPECT_EQ(batch[1].repeatedAcross.segments, 20000u);
  EXPECT_EQ(seen.size(), 20000u);
  EXPECT_LE(seen.bytesUsed(), 20000u * 64);

  // Fingerprints, not copies: texts a hundred times as long stay in the same bound.
  SeenTexts longTexts;
  for (const std::string& value : values) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += value;
    longTexts.see(fingerprintOfAscii(text), 0);
  }
  EXPECT_EQ(longTexts.size(), 20000u);
  EXPECT_LE(longTexts.bytesUsed(), 20000u * 64);
}

TEST(TextAnalysis, AsciiAndWideFormsOfATextAreTheSameText) {
  const std::u16string wide = u"Title block \u00E9";
  EXPECT_EQ(fingerprintOfAscii("Title block"), fingerprintOf(u"Title block"));
  EXPECT_NE(fingerprintOf(wide), fingerprintOf(u"Title block \u00E8"));
  EXPECT_NE(fingerprintOfAscii("ab"), fingerprintOfAscii("ba"));
  EXPECT_NE(fingerprintOfAscii(""), fingerprintOfAscii(std::string_view("\0", 1)));
}

TEST(TextAnalysis, AForgottenDrawingLeavesNoTraces) {
  SeenTexts seen;
  analyseBatch({textObjects({"General notes", "Legend"})}, seen);
  seen.forget(0);
  EXPECT_EQ(seen.size(), 0u);
  EXPECT_EQ(seen.see(fingerprintOfAscii("Legend"), 1), SeenTexts::Sighting::New);
  EXPECT_EQ(seen.see(fingerprintOfAscii("Legend"), 1), SeenTexts::Sighting::RepeatedWithin);
  EXPECT_EQ(seen.see(fingerprintOfAscii("Legend"), 2), SeenTexts::Sighting::RepeatedAcross);
}

}  // namespace
}  // namespace lexdraft
