// The word count: the words of exactly the segments extraction writes, by the Unicode word rule.
#include "engines/word_count.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engines/unicode_word_rule.h"
#include "foundations/error.h"
#include "foundations/line_reader.h"
#include "foundations/utf8.h"
#include "support/round_trip.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using Lines = std::vector<std::string>;
using testing::TempDir;

struct Counted {
  std::uint64_t words = 0;
  std::uint64_t segments = 0;
  int progressCalls = 0;
};

ScanOptions objects(bool dtext, bool mtext, bool leader, bool otherObjects) {
  return ScanOptions{dtext, mtext, leader, otherObjects, false};
}

Counted countFile(const std::string& path, std::int32_t ver, const CodePage& ansi,
                  ScanOptions options = {}, bool ignoreWordsWithDigits = true,
                  bool secondThread = false) {
  Counted counted;
  AnsiLineReader lines(path);
  const WordCountTarget target{ver, ansi, options, ignoreWordsWithDigits,
                               [&] { ++counted.progressCalls; }, secondThread};
  const DrawingWords words = countDrawingWords(lines, target);
  counted.words = words.words;
  counted.segments = words.segments;
  return counted;
}

Counted countLines(const Lines& drawing, ScanOptions options = {}, bool ignoreWordsWithDigits = true,
                   std::int32_t ver = 1021, const CodePage& ansi = CodePage::windows1252()) {
  TempDir dir;
  testing::writeFile(dir.file("d.dxf"), testing::crlfLines(drawing));
  return countFile(dir.file("d.dxf"), ver, ansi, options, ignoreWordsWithDigits);
}

// One value of a selected MTEXT object.
Counted countValue(const std::string& value, bool ignoreWordsWithDigits = true,
                   std::int32_t ver = 1021, const CodePage& ansi = CodePage::windows1252()) {
  return countLines({"AcDbMText", "  1", value}, {}, ignoreWordsWithDigits, ver, ansi);
}

TEST(WordCount, CountsTheSegmentsExtractionWrites) {
  const struct {
    const char* value;
    std::uint64_t words;
    std::uint64_t segments;
  } cases[] = {
      {"{\\fArial|b0|i0|c0|p34;Hello world}", 2, 1},
      {"First\\PSecond line", 3, 2},
      {"{Hello}", 1, 1},  // a lone brace is no code
      {"\\LUnderlined\\l text", 2, 2},
      {"A|B", 1, 1},
      {"Price \\U+20AC100", 1, 1},  // "€" separates; "100" holds digits
      {"{\\C1;red} and {\\H2x;big}", 3, 3},
      {"\\P\\PLine", 1, 1},
      // Code arguments are no words: \p runs to its ";", \~ ends after its letter.
      {"\\pxqc;Centered", 1, 1},
      {"\\pi0.5,l1;Text", 1, 1},
      {"\\pText", 0, 0},
      {"\\Ounder\\o normal", 2, 2},
      {"\\A1;{\\H2.5x;Big}\\P\\Kstrike\\k", 2, 2},
      {"\xD0\x9F\xD0\xBE\xD0\xB4\xD0\xBF.\\~\xD0\xB8\\~\xD0\xB4\xD0\xB0\xD1\x82\xD0\xB0", 3, 3},
      // Escapes are text: "\\" and "\{" separate, \M+ is the character it stands for.
      {"a\\\\b\\{c\\}", 3, 1},
      {"x\\M+5BFAA\\M+5B9D8y", 4, 1},
      {"\\M+9ZZZZ", 0, 0},
      {"line\\U+000Abreak", 2, 1},
      {"\\u+0041bc", 1, 1},  // a small u is no escape: "u" and "0041bc"
      {"\\U+4E2D\\U+6587", 2, 1},
      {"\\U+00E9t\\U+00E9", 1, 1},
      {"one;two", 2, 1},  // ";" outside a run is text (and a separator)
      {"{\\fArial;Part}{\\fArial;Two}", 2, 2},
      {"5|10", 0, 1},
  };
  for (const auto& c : cases) {
    Counted counted = countValue(c.value);
    EXPECT_EQ(counted.words, c.words) << c.value;
    EXPECT_EQ(counted.segments, c.segments) << c.value;
  }
}

TEST(WordCount, MalformedEscapeStaysAsText) {
  // "\U+12 " is no escape: it counts as the characters it is ("U", then "12").
  EXPECT_EQ(countValue("Bad \\U+12 escape", true).words, 3u);
  EXPECT_EQ(countValue("Bad \\U+12 escape", false).words, 4u);
  EXPECT_EQ(countValue("end \\U+4E", false).words, 3u);
  // MTEXT chunks are joined before counting: an escape cut by a chunk end is whole again, and so
  // is a word.
  EXPECT_EQ(countLines({"AcDbMText", "  3", "Cut \\U+4E", "  1", "2D here"}).words, 3u);
  EXPECT_EQ(countLines({"AcDbMText", "  3", "Hello wor", "  1", "ld"}).words, 2u);
}

TEST(WordCount, SegmentsAreDecodedForTheDrawingVersion) {
  const struct {
    const char* value;
    std::int32_t ver;
    std::uint64_t words;
  } cases[] = {
      {"caf\xE9", 1015, 1},                   // é in the ANSI code page
      {"caf\xE9", 0, 1},                      // no version: ANSI as well
      {"caf\xC3\xA9", 1021, 1},               // é in UTF-8
      {"caf\xE9", 1021, 1},                   // not UTF-8: U+FFFD, which separates
      {"\xE4\xB8\xAD\xE6\x96\x87", 1021, 2},  // two Chinese characters
      {"\xE4\xB8\xAD\xE6\x96\x87", 1018, 2},  // the same bytes are "ä", "æ" and symbols in AC1018
      {"{\\fSimSun;\xE4\xB8\xAD}x", 1021, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(countValue(c.value, true, c.ver).words, c.words) << c.value << " ver " << c.ver;
  }
  // In Shift-JIS the second byte of U+30BD is 0x5C, a backslash when read byte by byte.
  Counted shiftJis = countValue("\x83\x5C" "abc", true, 1015, CodePage::open("windows-932"));
  EXPECT_EQ(shiftJis.words, 2u);  // the katakana is a word of its own
  EXPECT_EQ(shiftJis.segments, 1u);
}

// The rule reads Unicode properties, not the code page: a drawing above AC1018 counts the same
// whatever code page the user set.
TEST(WordCount, SameCountWhateverTheCodePage) {
  const Lines drawing = {
      "AcDbText", "  1", "caf\xC3\xA9 na\xC3\xAFve",                      // 2
      "AcDbText", "  1", "pot\xC5\x99" "eba",                             // 1
      "AcDbText", "  1", "\xD0\x9F\xD0\xBE\xD0\xB4\xD0\xBF\xD0\xB8\xD1\x81\xD1\x8C \xD0\xB8 "
                         "\xD0\xB4\xD0\xB0\xD1\x82\xD0\xB0",              // 3
      "AcDbText", "  1", "\xE5\xBC\x80\xE5\x85\xB3 ok",                   // 3
      "AcDbText", "  1", "don't x-ray --",                                // 4
      "AcDbText", "  1", "Gr\xC3\xB6\xC3\x9F" "e 12mm Wall?",             // 2
      "AcDbText", "  1", "e\xCC\x81te\xCC\x81",                           // 1
  };
  for (const char* codePage : {"windows-1252", "windows-1251", "windows-932", "windows-1253"}) {
    EXPECT_EQ(countLines(drawing, {}, true, 1021, CodePage::open(codePage)).words, 16u)
        << codePage;
  }
}

TEST(WordCount, MarkersAndOptionsAsInExtraction) {
  const Lines drawing = {
      "  0", "MTEXT", "100", "AcDbEntity", "100", "AcDbMText", " 10", "0.0", "  3", "Hello wor",
      "  1", "ld",                                                                    // 2
      "  0", "TEXT", "100", "AcDbEntity", "100", "AcDbText", "  1", "Plain text",     // 2
      "  0", "MULTILEADER", "100", "AcDbEntity", "100", "AcDbMLeader", "304",
      "Leader note",                                                                  // 2
      "  0", "ACAD_TABLE", "100", "AcDbEntity", "CELL_VALUE", "  1", "Cell",          // 1
      "  0", "ACAD_TABLE", "100", "AcDbEntity", "ACFD_FIELD_VALUE", "  1", "Field",   // 1
      "  0", "MTEXT", "100", "AcDbEntity", "AcDbAnnotScaleObjectContextData", "  1",
      "Scaled",                                                                       // 1
  };
  const struct {
    ScanOptions options;
    std::uint64_t words;
  } cases[] = {
      {objects(1, 1, 1, 0), 2 + 2 + 2 + 1 + 1 + 1},
      {objects(1, 0, 1, 0), 2 + 2 + 1 + 1 + 1},  // AcDbEntity cleared the MTEXT
      {objects(0, 1, 0, 0), 2},
      {objects(0, 0, 1, 0), 2 + 1},  // the leader option: multileaders and their context data
      {objects(0, 0, 0, 0), 0},
      {objects(0, 0, 0, 1), 2 + 2 + 2 + 1 + 1 + 1},  // every "AcDb" line selects
  };
  for (const auto& c : cases) {
    EXPECT_EQ(countLines(drawing, c.options).words, c.words)
        << "dtext " << c.options.dtext << " mtext " << c.options.mtext << " leader "
        << c.options.leader << " other " << c.options.otherObjects;
  }
}

TEST(WordCount, LinesAsExtractionReadsThem) {
  const struct {
    const char* what;
    Lines lines;
    std::uint64_t words;
  } cases[] = {
      {"TEXT selects in a drawing without subclass markers", {"  0", "TEXT", "  1", "Hello"}, 1},
      {"group codes need their padding", {"AcDbText", " 1", "one", "1", "two", "  1 ", "x"}, 0},
      {"a marker with blanks is no marker", {"AcDbText ", "  1", "one", " AcDbText", "  1", "x"},
       0},
      {"only the first segment's object", {"AcDbText", "  1", "a", "  3", "b", "304", "d"}, 1},
      {"an empty value does not end the object", {"AcDbText", "  1", "", "  1", "word"}, 1},
      {"a value that is a marker acts as one", {"AcDbText", "  1", "AcDbFoo", "  1", "next"}, 1},
      {"a group-3 value outside MTEXT is a value of its own",
       {"AcDbBlockBegin", "  3", "Door", "AcDbMText", "  3", "Big ", "  1", "door"},
       3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(countLines(c.lines, objects(1, 1, 1, c.lines[0] == "AcDbBlockBegin")).words, c.words)
        << c.what;
  }
}

TEST(WordCount, HeaderAndClassesHoldNoTexts) {
  const Lines drawing = {
      "  0", "SECTION", "  2", "HEADER",  "  9", "$ACADVER", "  1", "AC1021", "  9", "$DIMPOST",
      "  1", "mm words", "  0", "ENDSEC", "  0", "SECTION", "  2", "CLASSES", "  0", "CLASS",
      "  1", "ACDBDICTIONARYWDFLT", "  2", "AcDbDictionaryWithDefault", "  3",
      "ObjectDBX Classes", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES", "  0", "TEXT",
      "100", "AcDbEntity", "100", "AcDbText", "  1", "Counted here", "  0", "ENDSEC",
  };
  EXPECT_EQ(countLines(drawing, objects(1, 1, 1, 1)).words, 2u);
  EXPECT_EQ(countLines(drawing, objects(1, 1, 1, 0)).words, 2u);
  // "HEADER" is a section name only right after "  2".
  EXPECT_EQ(countLines({"HEADER", "AcDbText", "  1", "Hi"}).words, 1u);
}

TEST(WordCount, ProgressAfterEveryTenthSegment) {
  Lines drawing;
  for (int i = 0; i < 5; ++i) drawing.insert(drawing.end(), {"AcDbText", "  1", "a\\Pb\\Pc\\Pd\\Pe"});
  Counted counted = countLines(drawing);
  EXPECT_EQ(counted.segments, 25u);
  EXPECT_EQ(counted.words, 25u);
  EXPECT_EQ(counted.progressCalls, 2);
}

// An object is deselected after its first segment: a value of formatting codes alone leaves it
// selected for the next one, whether the values are cut on the scanning thread or not.
TEST(WordCount, AValueOfCodesAloneLeavesItsObjectSelected) {
  const struct {
    Lines drawing;
    std::uint64_t words, segments;
  } cases[] = {
      {{"AcDbText", "  1", "one", "  4", "two three"}, 1, 1},
      {{"AcDbText", "  1", "\\A1;{\\fArial|b1;}", "  4", "two three"}, 2, 1},
      {{"AcDbText", "  1", "{\\C1;caf\xC3\xA9}", "  4", "two three"}, 1, 1},
      {{"AcDbMText", "  1", "\\pxqc;", "  3", "x", "  1", "y z"}, 2, 1},
  };
  for (const auto& c : cases) {
    const Counted counted = countLines(c.drawing);
    EXPECT_EQ(counted.words, c.words) << c.drawing[2];
    EXPECT_EQ(counted.segments, c.segments) << c.drawing[2];
  }
}

// ---- The count equals the words of the extracted text file ----

// The words of a text file's segment lines; a NUL, LF or CR the file keeps as its escape counts
// as the character itself. An escaped backslash is text and starts no escape.
std::uint64_t textFileWords(const std::string& path, bool ignoreWordsWithDigits) {
  UnicodeLineReader reader(path);
  std::u16string_view line;
  std::uint64_t words = 0;
  bool segmentNext = false;
  std::u16string text;
  while (reader.next(line)) {
    if (!segmentNext) {
      segmentNext = true;
      continue;
    }
    segmentNext = false;
    text.clear();
    for (std::size_t p = 0; p < line.size(); ++p) {
      if (line[p] == u'\\' && p + 1 < line.size() && line[p + 1] == u'\\') {
        text += u"\\\\";
        ++p;
      } else if (line.substr(p, 7) == u"\\U+0000") {
        text += u'\0';
        p += 6;
      } else if (line.substr(p, 7) == u"\\U+000A") {
        text += u'\n';
        p += 6;
      } else if (line.substr(p, 7) == u"\\U+000D") {
        text += u'\r';
        p += 6;
      } else {
        text += line[p];
      }
    }
    words += countWords(text, ignoreWordsWithDigits);
  }
  return words;
}

// Extracts the drawing (false when extraction refuses it) and returns the words of the text file
// and the segment count.
bool extractedWords(const std::string& drawing, std::int32_t ver, const CodePage& ansi,
                    const ScanOptions& options, bool ignoreWordsWithDigits, Counted& out) {
  TempDir dir;
  std::uint64_t segments = 0;
  try {
    UnicodeLineWriter text(dir.file("t1.txt"));
    UnicodeLineWriter skeleton(dir.file("t2.txt"));
    ScanTarget target{ver, ansi, options, text, skeleton, {}};
    AnsiLineReader lines(drawing);
    scanDrawing(lines, target);
    text.commit();
    skeleton.commit();
  } catch (const Error&) {
    return false;
  }
  UnicodeLineReader reader(dir.file("t1.txt"));
  std::u16string_view line;
  while (reader.next(line)) ++segments;
  out.segments = segments / 2;
  out.words = textFileWords(dir.file("t1.txt"), ignoreWordsWithDigits);
  return true;
}

// Returns whether extraction took the drawing, and so whether they were compared.
bool expectCountMatchesExtraction(const std::string& drawing, std::int32_t ver,
                                  const CodePage& ansi, const ScanOptions& options,
                                  bool ignoreWordsWithDigits, bool secondThread = false) {
  Counted extracted;
  Counted counted = countFile(drawing, ver, ansi, options, ignoreWordsWithDigits, secondThread);
  if (!extractedWords(drawing, ver, ansi, options, ignoreWordsWithDigits, extracted)) return false;
  EXPECT_EQ(counted.words, extracted.words)
      << drawing << " other " << options.otherObjects << " digits " << ignoreWordsWithDigits;
  EXPECT_EQ(counted.segments, extracted.segments) << drawing;
  EXPECT_EQ(counted.progressCalls, counted.segments / 10) << drawing;
  return true;
}

TEST(WordCount, EqualsTheWordsOfTheExtractedTextFileOnTheCorpus) {
  if (!testing::corpusAvailable()) GTEST_SKIP() << "no corpus at " << LEXDRAFT_CORPUS;
  TempDir dir;
  int compared = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(LEXDRAFT_CORPUS)) {
    if (entry.path().extension() != ".dxf") continue;
    const std::string copy = dir.file("d.dxf");
    std::filesystem::copy_file(entry.path(), copy,
                               std::filesystem::copy_options::overwrite_existing);
    std::optional<std::int32_t> ver = testing::drawingVersion(copy);
    if (!ver) continue;
    const CodePage ansi = testing::codePageOf(copy);
    for (bool other : {false, true})
      compared += expectCountMatchesExtraction(copy, *ver, ansi, objects(1, 1, 1, other), other);
  }
  EXPECT_GT(compared, 200);
}

// Random drawings: markers, group codes, chunks, section names and values of every script,
// code and escape (NUL, LF and CR among them).
std::string randomDrawing(std::mt19937& random) {
  static const char* const kLines[] = {
      "AcDbText", "AcDbMText", "AcDbMLeader", "AcDbEntity", "AcDbXrecord", "TEXT", "CELL_VALUE",
      "ACFD_FIELD_VALUE", "AcDbAnnotScaleObjectContextData", "ACDB_X", "  0", "  2", "HEADER",
      "CLASSES", "ENDSEC", "", " "};
  static const char* const kCodes[] = {"  1", "  3", "  4", "304", " 10", "  1", "  3"};
  static const char* const kPieces[] = {
      "Hello",      " ",          "wor",          "ld",          "12",         "A4",
      "x-ray",      "don't",      "?",            "\xC3\xA9",    "e\xCC\x81",  "\xE5\xBC\x80",
      "\xD0\x9F",   "\xF0\x9F\x98\x80", ";",     "|",           "{",          "}",
      "\\P",        "\\p",        "\\pxqc;",      "\\~",         "\\O",        "\\fArial|b1;",
      "\\U+00C9",   "\\U+4E2D",   "\\U+000A",     "\\U+0000",    "\\U+000D",   "\\u+00e9",
      "\\\\",       "\\{",        "\\}",          "\\M+5BFAA",   "\\M+9ZZZZ",  "\\",
      "\r",         "\t",         "\xE9",         "AcDbMText"};
  std::string drawing;
  const int lines = static_cast<int>(random() % 60);
  for (int i = 0; i < lines; ++i) {
    if (random() % 3 == 0) {
      drawing += kLines[random() % std::size(kLines)];
    } else if (random() % 2 == 0) {
      drawing += kCodes[random() % std::size(kCodes)];
    } else {
      for (int k = static_cast<int>(random() % 6); k >= 0; --k)
        drawing += kPieces[random() % std::size(kPieces)];
    }
    drawing += random() % 5 == 0 ? "\n" : "\r\n";
  }
  return drawing;
}

TEST(WordCount, EqualsTheWordsOfTheExtractedTextFileOnGeneratedDrawings) {
  std::mt19937 random(17);
  TempDir dir;
  const std::string path = dir.file("d.dxf");
  const CodePage ansi = CodePage::windows1252();
  int compared = 0;
  for (int i = 0; i < 300; ++i) {
    testing::writeFile(path, randomDrawing(random));
    const unsigned flags = random();
    const ScanOptions options = objects(flags & 1, flags & 2, flags & 4, flags & 8);
    compared +=
        expectCountMatchesExtraction(path, flags & 16 ? 1027 : 1015, ansi, options, flags & 32);
    if (HasFailure()) break;
  }
  EXPECT_GT(compared, 250);
}

// Segments are counted on a second thread once there are many: handed over in batches, none may
// be lost or counted twice, whatever the mix of plain and coded values.
TEST(WordCount, ManySegmentsCountedInBatchesEqualTheExtractedWords) {
  std::mt19937 random(5);
  std::string drawing;
  while (drawing.size() < (3u << 20)) drawing += randomDrawing(random);
  TempDir dir;
  const std::string path = dir.file("d.dxf");
  testing::writeFile(path, drawing);
  for (const bool secondThread : {false, true}) {
    for (const bool digits : {false, true}) {
      EXPECT_TRUE(expectCountMatchesExtraction(path, 1027, CodePage::windows1252(),
                                               objects(1, 1, 1, 1), digits, secondThread));
    }
  }
}

}  // namespace
}  // namespace lexdraft
