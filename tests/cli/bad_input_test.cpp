// Bad input through the command line: every case ends with a clear outcome, never a crash or a
// garbage result reported as a success.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::CliRun;
using testing::crlfLines;
using testing::runLexdraft;
using testing::TempDir;
using testing::writeFile;

// One input and the exit status each command must give: 0 for a silent success, 1 for a failure, 3
// for a drawing handled with a warning. errFragment is looked for only where a status is 1.
struct DrawingCase {
  std::string name;
  // May hold NUL bytes, so a literal with one inside is built with its length: the binary DXF mark
  // is 18 characters, CR LF, 0x1A and NUL, 22 bytes.
  std::string bytes;
  int extractStatus;
  int countStatus;
  std::string errFragment;  // in the messages of both commands when they fail
};

std::string randomBytes(std::size_t n) {
  // The fixed seed gives the same bytes on each run, so a failing case can be repeated.
  std::mt19937 rng(7);
  std::string bytes(n, '\0');
  for (char& b : bytes) b = static_cast<char>(rng());
  return bytes;
}

// Builds a drawing with a version in its header and a single TEXT. Both values go in unchanged,
// which lets a case pass malformed bytes or escapes.
std::string textDrawing(const std::string& version, const std::string& text) {
  return crlfLines({"  0", "SECTION",  "  2", "HEADER",  "  9", "$ACADVER", "  1", version,
                    "  0", "ENDSEC",   "  0", "SECTION", "  2", "ENTITIES", "  0", "TEXT",
                    "100", "AcDbText", "  1", text,      "  0", "ENDSEC",   "  0", "EOF"});
}

// The drawing up to the first occurrence of cut (included), after the header.
std::string truncatedAfter(const std::string& drawing, const std::string& cut) {
  // The search starts at ENTITIES because the header has a "  1" line of its own before the
  // version. Both strings must occur in the drawing. Cutting after "Hel" leaves a file that ends
  // in the middle of "Hello".
  return drawing.substr(0, drawing.find(cut, drawing.find("ENTITIES")) + cut.size());
}

TEST(BadInput, DrawingsFailClearlyOrGiveAResult) {
  // 3: handled, with a warning that the drawing ends before its EOF line.
  const DrawingCase cases[] = {
      {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1A\0", 22) + randomBytes(100), 1, 1,
       "binary DXF"},
      {"DWG", "AC1032" + randomBytes(200), 1, 1, "DWG"},
      {"UTF-16", testing::utf16le(textDrawing("AC1015", "Hello")), 1, 1, "UTF-16"},
      {"empty file", "", 3, 3, ""},
      {"random bytes", randomBytes(1 << 16), 3, 3, ""},
      {"version no number", textDrawing("AC2.10", "x"), 1, 1, "AC2.10"},
      {"ends right after $ACADVER", "  9\r\n$ACADVER\r\n", 1, 1, "ends right after"},
      {"malformed UTF-8 in AC1027", textDrawing("AC1027", "caf\xE9 \xC3"), 0, 0, ""},
      {"malformed escape", textDrawing("AC1015", "bad \\U+12"), 1, 0, "malformed Unicode escape"},
      {"cut off after a text group code", truncatedAfter(textDrawing("AC1015", "Hi"), "  1\r\n"), 3,
       3, ""},
      {"cut off inside a value", truncatedAfter(textDrawing("AC1027", "Hello"), "Hel"), 3, 3, ""},
      {"blank lines and an end-of-file mark after EOF",
       textDrawing("AC1015", "Hi") + "\r\n \r\n\x1A", 0, 0, ""},
  };
  for (const auto& c : cases) {
    // A fresh folder for each case keeps the files written for one drawing away from the next.
    TempDir dir;
    std::string drawing = dir.file("d.dxf");
    writeFile(drawing, c.bytes);
    // The code page given, so that no drawing is warned of naming none.
    CliRun extracted = runLexdraft({"extract", "--yes", "--codepage", "windows-1252", drawing});
    EXPECT_EQ(extracted.status, c.extractStatus) << c.name << "\n" << extracted.err;
    CliRun counted = runLexdraft({"count", "--codepage", "windows-1252", drawing});
    EXPECT_EQ(counted.status, c.countStatus) << c.name << "\n" << counted.err;
    for (const CliRun* run : {&extracted, &counted}) {
      if (run->status == 1) {
        // A failure must name the drawing as well as the cause, for either command.
        EXPECT_NE(run->err.find(drawing), std::string::npos) << c.name << "\n" << run->err;
        EXPECT_NE(run->err.find(c.errFragment), std::string::npos) << c.name << "\n" << run->err;
      }
      if (run->status == 3) {
        // Compares the whole output, so a second warning would fail the case too.
        EXPECT_EQ(run->err, drawing + ": ends before its EOF line: the drawing may be cut short\n")
            << c.name;
      }
      if (run->status == 0) {
        EXPECT_EQ(run->err, "") << c.name;
      }
    }
  }
}

TEST(BadInput, MalformedUtf8BecomesReplacementCharacters) {
  TempDir dir;
  writeFile(dir.file("d.dxf"), textDrawing("AC1027", "caf\xE9"));
  ASSERT_EQ(runLexdraft({"extract", dir.file("d.dxf")}).status, 0);
  // In UTF-8 the byte 0xE9 opens a three-byte sequence, and the line ends before the rest comes.
  // The single bad byte becomes one U+FFFD, written EF BF BD in the expected text.
  EXPECT_EQ(testing::fromUtf16le(testing::readFile(dir.file("d-trans1.txt"))),
            "##000001##\r\ncaf\xEF\xBF\xBD\r\n");
}

TEST(BadInput, ASingleLineOf100MegabytesIsHandled) {
  TempDir dir;
  std::string line(100u << 20, 'x');
  writeFile(dir.file("d.dxf"), line);
  // Gives back the test's own 100 MB before the commands run; clear alone would keep the capacity.
  line.clear();
  line.shrink_to_fit();
  // Handled, with the warning that it is no complete drawing.
  EXPECT_EQ(runLexdraft({"extract", dir.file("d.dxf")}).status, 3);
  // The skeleton is UTF-16: 2 bytes of byte order mark, 2 bytes for each x and 4 for the closing
  // CR LF, 209715206 bytes in all.
  EXPECT_EQ(std::filesystem::file_size(dir.file("d-trans2.txt")), 2u + (200u << 20) + 4u);
  CliRun counted = runLexdraft({"count", dir.file("d.dxf")});
  EXPECT_EQ(counted.status, 3) << counted.err;
}

// A translated text file and what rebuilding from it must give: the exit status, the exact lines
// on standard error and the texts that reach the drawing.
struct TextFileCase {
  std::string name;
  std::string textFile;  // bytes of plan-trans1.txt
  int status;
  std::vector<std::string> reported;  // the lines on standard error, the text file's path as %
  std::string expectedText;           // the translated texts, as they stand in the drawing
};

TEST(BadInput, TranslatedTextFilesGiveAClearOutcome) {
  // Each TEXT takes five lines with its identifier last, so the identifiers stand at indexes 4, 9
  // and 14; the check at the end of the test relies on this.
  const std::vector<std::string> skeleton = {"  0", "TEXT", "AcDbText", "  1", "##000001##",
                                             "  0", "TEXT", "AcDbText", "  1", "##000002##",
                                             "  0", "TEXT", "AcDbText", "  1", "##000003##",
                                             "  0", "EOF"};
  auto utf16 = [](const std::vector<std::string>& lines) {
    return testing::utf16le(crlfLines(lines));
  };
  // Big-endian UTF-16 made by hand: the mark FE FF, then a zero byte before each ASCII character.
  std::string be = "\xFE\xFF";
  for (char c : std::string("##000001##\r\nA\r\n##000002##\r\nB\r\n##000003##\r\nC\r\n")) {
    be += '\0';
    be += c;
  }
  // The wording for a single identifier is enough, as no case below lacks more than one.
  const std::string missing = "Error in file: wrong structure or corrupted identifier ";
  const TextFileCase cases[] = {
      {"UTF-16LE", utf16({"##000001##", "A", "##000002##", "B", "##000003##", "C"}), 0, {}, "ABC"},
      {"UTF-16BE", be, 0, {}, "ABC"},
      {"UTF-8 without mark",
       crlfLines({"##000001##", "A", "##000002##", "B", "##000003##", "C"}),
       0,
       {},
       "ABC"},
      {"out of order",
       utf16({"##000002##", "B", "##000001##", "A", "##000003##", "C"}),
       0,
       {},
       "ABC"},
      {"one entry missing",
       utf16({"##000001##", "A", "##000003##", "C"}),
       3,
       {missing + "##000002##"},
       "AC"},
      {"duplicated entry",
       utf16({"##000001##", "A", "##000001##", "A2", "##000002##", "B", "##000003##", "C"}),
       3,
       {"%, line 3: ##000001## stands here a second time; the text under line 1 is used"},
       "ABC"},
      {"deleted text line",
       utf16({"##000001##", "##000002##", "B", "##000003##", "C"}),
       3,
       {missing + "##000001##"},
       "BC"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    writeFile(dir.file("plan-trans2.txt"), utf16(skeleton));
    writeFile(dir.file("plan-trans1.txt"), c.textFile);
    // The skeleton has no header to name a code page; giving one keeps the warning away.
    CliRun run =
        runLexdraft({"rebuild", "--codepage", "windows-1252", dir.file("plan-trans1.txt")});
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
    std::string expectedErr;
    for (std::string line : c.reported) {
      // The folder differs from case to case, so the table writes % for the path and it is filled
      // in here, on a copy of the line.
      if (line[0] == '%') line = dir.file("plan-trans1.txt") + line.substr(1);
      expectedErr += line + "\n";
    }
    EXPECT_EQ(run.err, expectedErr) << c.name;
    std::string texts;
    std::vector<std::string> lines;
    std::string drawing = testing::readFile(dir.file("plan-trans.dxf"));
    // Splits the drawing at each CR LF; next is set in the loop's condition and then used by the
    // body and the step.
    for (std::size_t at = 0, next; (next = drawing.find("\r\n", at)) != std::string::npos;
         at = next + 2)
      lines.push_back(drawing.substr(at, next - at));
    // Joins the lines at 4, 9 and 14. An entry without a translation leaves its line empty, so a
    // missing second entry gives "AC".
    for (std::size_t i = 4; i < 15; i += 5) texts += lines[i];
    EXPECT_EQ(texts, c.expectedText) << c.name;
  }
}

TEST(BadInput, MissingSkeletonFailsClearly) {
  TempDir dir;
  writeFile(dir.file("plan-trans1.txt"), testing::utf16le(crlfLines({"##000001##", "A"})));
  CliRun run = runLexdraft({"rebuild", dir.file("plan-trans1.txt")});
  EXPECT_EQ(run.status, 1);
  // The message must name the skeleton that was looked for, not the text file given on the command
  // line.
  EXPECT_NE(run.err.find(dir.file("plan-trans2.txt")), std::string::npos) << run.err;
  // A failed rebuild must not leave a drawing behind that could pass for a result.
  EXPECT_FALSE(std::filesystem::exists(dir.file("plan-trans.dxf")));
}

}  // namespace
}  // namespace lexdraft
