// Drawings up to AC1018 written by ezdxf in the code pages of other languages come back from
// extraction and re-construction, untranslated and translated, with every text as ezdxf reads it
// in that code page; their text files show the real characters, and a translation rebuilt with a
// TrueType font keeps no SHX font.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/extract_command.h"
#include "commands/rebuild_command.h"
#include "foundations/line_reader.h"
#include "foundations/utf8.h"
#include "support/round_trip.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::readLines;
using testing::RecordingInterface;
using testing::TempDir;

struct Language {
  const char* drawing;  // as code_page_drawings.py names it
  const char* codePage;
  std::int32_t version;
  const char* prefix;  // put before every translated segment
  bool mtext;          // R12 drawings have none
};

const Language kLanguages[] = {
    {"cyrillic", "windows-1251", 1018, "[\u041F\u0435\u0440\u0435\u0432\u043E\u0434] ", true},
    {"central", "windows-1250", 1009, "[T\u0142umaczenie] ", false},
    {"gbk", "windows-936", 1015, "\u3010\u8BD1\u3011", true},
    {"big5", "windows-950", 1018, "\u3010\u8B6F\u3011", true},
    {"shiftjis", "windows-932", 1015, "\u3010\u8A33\u3011", true},
    {"korean", "windows-949", 1015, "[\uBC88\uC5ED] ", true},
};
// Every second segment also gets a character none of these code pages holds.
constexpr char kForeign[] = "\u05D0";

const CodePageChoice kFromDrawing = CodePageChoice::fromDrawing(CodePage::windows1252());

// The translator's work: every segment gets the prefix, every second one kForeign too.
void translate(const std::string& from, const std::string& to, const std::string& prefix) {
  UnicodeLineReader in(from);
  std::u16string text;
  std::u16string_view line;
  bool segmentNext = false;
  int segments = 0;
  while (in.next(line)) {
    if (segmentNext) text += decodeUtf8(prefix + (++segments % 2 ? "" : kForeign));
    segmentNext = !segmentNext && line.starts_with(u"##");
    text += line;
    text += u"\r\n";
  }
  testing::writeFile(to, testing::utf16le(encodeUtf8(text)));
}

CommandOutcome rebuild(const std::string& textFile, const Options& options, std::string& log) {
  RecordingInterface ui;
  CommandOutcome outcome = reconstructSelection("", {{textFile, true}}, options, kFromDrawing, ui);
  log = ui.log;
  return outcome;
}

std::size_t longestLine(const std::string& drawing) {
  std::size_t longest = 0;
  for (const std::string& line : readLines(drawing)) longest = std::max(longest, line.size());
  return longest;
}

TEST(CodePageRoundTrip, DrawingsInOtherCodePagesComeBackAsEzdxfReadsThem) {
  if (!testing::canRunPythonHelpers()) GTEST_SKIP() << "the outside DXF reader runs in the Linux test run";
  TempDir dir;
  const std::string folder = dir.path().string();
  ASSERT_EQ(testing::makeCodePageDrawings(folder), "");
  std::string jobs;
  std::vector<std::string> withNewFonts;
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.drawing);
    const std::string stem = dir.file(language.drawing);
    const std::string codePageLine =
        "Code page: " + std::string(language.codePage) + " (from the drawing)\r\n";
    const CodePage page = CodePage::open(language.codePage);

    RecordingInterface extractUi;
    CommandOutcome extracted =
        extractSelection("", {{stem + ".dxf", true}}, Options{}, kFromDrawing, extractUi);
    ASSERT_FALSE(extracted.failed) << extracted.failureCause;
    EXPECT_NE(extractUi.log.find(codePageLine), std::string::npos) << extractUi.log;
    EXPECT_EQ(extractUi.log.find("Warning"), std::string::npos) << extractUi.log;
    // The text file shows the real characters, the one the code page lacks included.
    const std::string textFile = testing::fromUtf16le(testing::readFile(stem + "-trans1.txt"));
    for (const std::string& word : readLines(stem + ".words"))
      EXPECT_NE(textFile.find("\r\n" + word + "\r\n"), std::string::npos) << word;

    std::string log;
    CommandOutcome rebuilt = rebuild(stem + "-trans1.txt", Options{}, log);
    ASSERT_FALSE(rebuilt.failed) << rebuilt.failureCause;
    EXPECT_EQ(rebuilt.missingSegments, 0u);
    EXPECT_NE(log.find(codePageLine), std::string::npos) << log;
    EXPECT_EQ(testing::compareTexts(stem + ".dxf", stem + "-trans.dxf", language.version, page),
              "");

    const std::string translated = stem + "-tr-trans";
    translate(stem + "-trans1.txt", translated + "1.txt", language.prefix);
    std::filesystem::copy_file(stem + "-trans2.txt", translated + "2.txt");
    ASSERT_FALSE(rebuild(translated + "1.txt", Options{}, log).failed);
    EXPECT_NE(log.find(codePageLine), std::string::npos) << log;
    jobs += stem + ".dxf\t" + stem + "-trans.dxf\t" + translated + ".dxf\t" + language.prefix +
            "\t" + kForeign + "\n";

    // The same translation with a TrueType font for its texts and styles.
    const std::string fonts = stem + "-fonts-trans";
    std::filesystem::copy_file(translated + "1.txt", fonts + "1.txt");
    std::filesystem::copy_file(translated + "2.txt", fonts + "2.txt");
    Options options;
    options.replaceFont = 1;
    options.replacementFontName = "SimSun";
    options.styleFontFile = "simsun.ttc";
    ASSERT_FALSE(rebuild(fonts + "1.txt", options, log).failed);
    EXPECT_NE(log.find(language.mtext ? "Font codes changed: 2, text styles changed: 2\r\n"
                                      : "Font codes changed: 0, text styles changed: 2\r\n"),
              std::string::npos)
        << log;
    withNewFonts.push_back(fonts + ".dxf");

    if (page.isMultiByte()) {
      // Chunks of 250 characters would be lines of up to 500 bytes here.
      EXPECT_GT(longestLine(stem + ".dxf"), 250u);
      for (const std::string& drawing : {stem + "-trans.dxf", translated + ".dxf", fonts + ".dxf"})
        EXPECT_LE(longestLine(drawing), 250u) << drawing;
    }
  }
  // Generated drawings: ezdxf must read every one.
  EXPECT_EQ(testing::compareWithDxfReader(jobs, folder, testing::jobCount(jobs)), "");
  EXPECT_EQ(testing::shxFontsLeft(withNewFonts, folder), "");
}

TEST(CodePageRoundTrip, ShiftJisSecondBytesThatAreBackslashesStayInTheirCharacters) {
  if (!testing::canRunPythonHelpers()) GTEST_SKIP() << "the outside DXF reader runs in the Linux test run";
  TempDir dir;
  ASSERT_EQ(testing::makeCodePageDrawings(dir.path().string()), "");
  const std::string stem = dir.file("shiftjis");
  RecordingInterface ui;
  ASSERT_FALSE(extractSelection("", {{stem + ".dxf", true}}, Options{}, kFromDrawing, ui).failed);
  // 表示 and 機能表: 95 5C 8E A6 and 8B 40 94 5C 95 5C, each a segment of its own.
  const std::string textFile = testing::fromUtf16le(testing::readFile(stem + "-trans1.txt"));
  EXPECT_NE(textFile.find("\r\n\u8868\u793A\r\n"), std::string::npos) << textFile;
  EXPECT_NE(textFile.find("\r\n\u6A5F\u80FD\u8868\r\n"), std::string::npos) << textFile;
  std::string log;
  ASSERT_FALSE(rebuild(stem + "-trans1.txt", Options{}, log).failed);
  const std::string drawing = testing::readFile(stem + "-trans.dxf");
  EXPECT_NE(drawing.find("\r\n\x95\x5C\x8E\xA6\r\n"), std::string::npos);
  EXPECT_NE(drawing.find("\r\n\x8B\x40\x94\x5C\x95\x5C\r\n"), std::string::npos);
}

// Johab has no ICU converter and no ezdxf codec: the drawing is written here, its bytes worked out
// from the bit fields of Hangul and the rows of KS X 1001. Its MTEXT is cut where Lexdraft cuts,
// at 250 bytes, so the chunks come back byte for byte.
TEST(CodePageRoundTrip, JohabDrawingsComeBackByteForByte) {
  auto repeat = [](const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
  };
  const std::string gyeop = "\x89\x5C";            // 겦: its second byte is a backslash
  const std::string hangeul = "\xD0\x65\x8B\x69";  // 한글
  // 벽체 주방 문 奸堪￡: second bytes 41 ("A"), 77 ("w"), 5C, 7D ("}").
  const std::string text = "\xA5\x62\xC1\x41 \xBA\x81\xA4\x77\x20\xA2\x85 \xE0\x5C\xE0\x7D\xD9\x5C";
  // clang-format off
  const std::vector<std::string> lines = {
      "  0", "SECTION", "  2", "HEADER",
      "  9", "$ACADVER", "  1", "AC1015",
      "  9", "$DWGCODEPAGE", "  3", "ANSI_1361",
      "  0", "ENDSEC",
      "  0", "SECTION", "  2", "ENTITIES",
      "  0", "TEXT", "  5", "2A", "100", "AcDbEntity", "  8", "0", "100", "AcDbText",
      " 10", "0.0", " 20", "0.0", " 30", "0.0", " 40", "2.5", "  1", text, "100", "AcDbText",
      "  0", "MTEXT", "  5", "2B", "100", "AcDbEntity", "  8", "0", "100", "AcDbMText",
      " 10", "0.0", " 20", "0.0", " 30", "0.0", " 40", "2.5", " 41", "100.0",
      // 250 bytes, 250 bytes, the rest: 겦 x 124 \P | 한글 x 62 한 | 글 한글 x 7 \P 奸
      "  3", repeat(gyeop, 124) + "\\P",
      "  3", repeat(hangeul, 62) + "\xD0\x65",
      "  1", "\x8B\x69" + repeat(hangeul, 7) + "\\P\xE0\x5C",
      "  0", "ENDSEC",
      "  0", "EOF"};
  // clang-format on
  TempDir dir;
  const std::string stem = dir.file("johab");
  testing::writeFile(stem + ".dxf", testing::crlfLines(lines));
  const std::string codePageLine = "Code page: johab (from the drawing)\r\n";

  RecordingInterface ui;
  ASSERT_FALSE(extractSelection("", {{stem + ".dxf", true}}, Options{}, kFromDrawing, ui).failed);
  EXPECT_NE(ui.log.find(codePageLine), std::string::npos) << ui.log;
  EXPECT_EQ(ui.log.find("Warning"), std::string::npos) << ui.log;
  const std::string textFile = testing::fromUtf16le(testing::readFile(stem + "-trans1.txt"));
  for (const char* segment : {"\uBCBD\uCCB4 \uC8FC\uBC29 \uBB38 \u5978\u582A\uFFE1",
                              "\uD55C\uAE00\uD55C\uAE00", "\r\n\u5978\r\n"})
    EXPECT_NE(textFile.find(segment), std::string::npos) << segment;
  EXPECT_NE(textFile.find("\r\n" + encodeUtf8(std::u16string(124, u'\uACA6')) + "\r\n"),
            std::string::npos);

  std::string log;
  ASSERT_FALSE(rebuild(stem + "-trans1.txt", Options{}, log).failed);
  EXPECT_NE(log.find(codePageLine), std::string::npos) << log;
  const CodePage johab = CodePage::open("johab");
  EXPECT_EQ(testing::compareTexts(stem + ".dxf", stem + "-trans.dxf", 1015, johab), "");
  // Re-construction keeps the skeleton's emptied group-3 lines before the MTEXT's new chunks, as
  // in every code page; without them the drawing is the same byte for byte.
  std::string rebuilt = testing::readFile(stem + "-trans.dxf");
  for (std::size_t at; (at = rebuilt.find("\r\n  3\r\n\r\n")) != std::string::npos;)
    rebuilt.erase(at, 7);
  EXPECT_TRUE(rebuilt == testing::readFile(stem + ".dxf"));

  // Translated: the prefix in Johab, the character it lacks as an escape, chunks still by bytes.
  const std::string prefix = "[\uBC88\uC5ED] ";
  translate(stem + "-trans1.txt", stem + "-tr-trans1.txt", prefix);
  std::filesystem::copy_file(stem + "-trans2.txt", stem + "-tr-trans2.txt");
  ASSERT_FALSE(rebuild(stem + "-tr-trans1.txt", Options{}, log).failed);
  const std::string translated = testing::readFile(stem + "-tr-trans.dxf");
  EXPECT_NE(translated.find("\r\n[\xA4\xE5\xB5\x62] " + text + "\r\n"), std::string::npos);
  EXPECT_NE(translated.find("[\xA4\xE5\xB5\x62] \\U+05D0" + repeat(gyeop, 10)), std::string::npos);
  EXPECT_LE(longestLine(stem + "-tr-trans.dxf"), 250u);
}

}  // namespace
}  // namespace lexdraft
