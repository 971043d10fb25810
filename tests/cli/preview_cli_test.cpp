// "lexdraft preview", run in-process.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::CliRun;
using testing::crlfLines;
using testing::runLexdraft;
using testing::TempDir;
using testing::writeFile;

#ifdef LEXDRAFT_PREVIEW

namespace fs = std::filesystem;
using testing::kPreviewWritesSvg;

// A line and one TEXT (handle 1A) in AC1015, its value in the drawing's code page.
std::string drawing(const std::string& text, const std::string& codePage = "ANSI_1252") {
  // The lines alternate between a group code and its value, so an added entry needs both halves or
  // all that follows shifts by one. The text goes in as raw bytes: the caller must pass it already
  // encoded in the code page it names.
  return crlfLines({"  0",      "SECTION", "  2",      "HEADER", "  9",
                    "$ACADVER", "  1",     "AC1015",   "  9",    "$DWGCODEPAGE",
                    "  3",      codePage,  "  0",      "ENDSEC", "  0",
                    "SECTION",  "  2",     "ENTITIES", "  0",    "LINE",
                    "  8",      "0",       " 10",      "0",      " 20",
                    "0",        " 11",     "100",      " 21",    "40",
                    "  0",      "TEXT",    "  5",      "1A",     "  8",
                    "Labels",   " 10",     "10",       " 20",    "10",
                    " 40",      "5",       "  1",      text,     "  0",
                    "ENDSEC",   "  0",     "EOF"});
}

// Googletest builds a new fixture object for each test, so each one starts with its own TempDir.
// The suite name is also used with plain TEST in the #else branch. One suite cannot mix TEST and
// TEST_F, so the two must stay in opposite branches.
class PreviewCli : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(PreviewCli, DrawsBesideTheDrawingOrWhereAsked) {
  writeFile(dir.file("Plan.dxf"), drawing("Door"));
  // Without --output the picture's name comes from the drawing: Plan.dxf gives Plan-preview.png in
  // the same folder.
  CliRun run = runLexdraft({"preview", dir.file("Plan.dxf")});
  // A fatal check, because file_size below throws when the picture is not there.
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_GT(fs::file_size(dir.file("Plan-preview.png")), 0u);
  EXPECT_EQ(run.out, dir.file("Plan.dxf") + ": drawn to " + dir.file("Plan-preview.png") + "\n");
  // The extension picks the format, and page.PNG shows that its case does not matter.
  for (const char* name : {"page.svg", "page.pdf", "page.PNG"}) {
    run = runLexdraft({"preview", dir.file("Plan.dxf"), "--output", dir.file(name)});
    // A build that cannot write SVG must say so and end with 1. The continue skips the size check,
    // which would throw for a file that was not written.
    if (!kPreviewWritesSvg && fs::path(name).extension() == ".svg") {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "lexdraft: " + dir.file(name) +
                             ": this build writes no SVG: write the preview as .pdf or .png\n");
      continue;
    }
    EXPECT_EQ(run.status, 0) << name << "\n" << run.err;
    EXPECT_GT(fs::file_size(dir.file(name)), 0u) << name;
  }
}

TEST_F(PreviewCli, ATranslationIsComparedAndItsOverflowReportedNotFailed) {
  // The three drawings differ in just the TEXT value. The longer Spanish text stands at the same
  // point and height as "Door", 27 characters against 4, which is what gets it flagged while the
  // exit status stays 0.
  writeFile(dir.file("Plan.dxf"), drawing("Door"));
  writeFile(dir.file("Plan-trans.dxf"), drawing("Puerta de entrada principal"));
  writeFile(dir.file("Other.dxf"), drawing("Puerta"));
  // The original beside NAME-trans.dxf is found by itself.
  CliRun run = runLexdraft({"preview", dir.file("Plan-trans.dxf"), "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The path is compared in its JSON spelling, since a backslash in a Windows path is escaped
  // inside a JSON string.
  EXPECT_NE(run.out.find("\"original\": \"" + testing::inJson(dir.file("Plan.dxf")) + "\""),
            std::string::npos)
      << run.out;
  // The LINE is the same in both drawings, so the one TEXT is the whole count.
  EXPECT_NE(run.out.find("\"changed\": 1"), std::string::npos) << run.out;
  EXPECT_NE(
      run.out.find("{\"handle\": \"1A\", \"layer\": \"Labels\", \"kind\": \"TEXT\", "
                   "\"original\": \"Door\", \"translation\": \"Puerta de entrada principal\""),
      std::string::npos)
      << run.out;
  EXPECT_TRUE(fs::exists(dir.file("Plan-trans-preview.png")));
  // --compare names another original; the plain report lists the flagged text.
  run = runLexdraft({"preview", dir.file("Plan-trans.dxf"), "--compare", dir.file("Other.dxf"),
                     "-o", dir.file(kPreviewWritesSvg ? "c.svg" : "c.pdf")});
  ASSERT_EQ(run.status, 0) << run.err;
  // The fragment stops after the third number, so the wording that follows it is left open.
  // "Puerta" against the long text still counts as one changed, which shows that Other.dxf was
  // used.
  EXPECT_NE(run.out.find(" compared with " + dir.file("Other.dxf") + ": 1 texts, 1 changed, 1 "),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("translation: Puerta de entrada principal"), std::string::npos) << run.out;
}

TEST_F(PreviewCli, CodePageNamedByTheDrawingUnlessGiven) {
  // These bytes lie outside ASCII, so what they mean depends on the code page. The first run must
  // take it from $DWGCODEPAGE, the second from --codepage, although the drawing still names
  // ANSI_1251.
  writeFile(dir.file("Cyr.dxf"), drawing("\xC4\xEE\xEC", "ANSI_1251"));
  CliRun named = runLexdraft({"preview", dir.file("Cyr.dxf"), "--json"});
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_NE(named.out.find("\"codePage\": \"windows-1251\""), std::string::npos) << named.out;
  CliRun given =
      runLexdraft({"preview", dir.file("Cyr.dxf"), "--json", "--codepage", "windows-1250"});
  ASSERT_EQ(given.status, 0) << given.err;
  EXPECT_NE(given.out.find("\"codePage\": \"windows-1250\""), std::string::npos) << given.out;
}

TEST_F(PreviewCli, ExitStatusesAndMessagesNameTheFileAndTheCause) {
  writeFile(dir.file("Plan.dxf"), drawing("Door"));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string errFragment;
  };
  // Status 1 stands for a file that cannot be read or written, status 2 for a command line that is
  // refused. In the --compare case the drawing itself exists, so the message has to name Gone.dxf
  // and not Plan.dxf.
  const Case cases[] = {
      {{dir.file("Missing.dxf")}, 1, dir.file("Missing.dxf") + ": "},
      {{dir.file("Plan.dxf"), "-o", dir.file("no/such/folder/p.png")},
       1,
       dir.file("no/such/folder/p.png") + ": "},
      {{dir.file("Plan.dxf"), "--compare", dir.file("Gone.dxf")}, 1, dir.file("Gone.dxf") + ": "},
      {{dir.file("Plan.dxf"), "-o", dir.file("p.jpg")}, 2, ".svg, .pdf or .png"},
      {{dir.file("Plan.dxf"), "--codepage", "no-such-page"}, 2, "--codepage"},
      {{}, 2, "DRAWING"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "preview");
    CliRun run = runLexdraft(args);
    EXPECT_EQ(run.status, c.status) << c.errFragment << "\n" << run.err;
    EXPECT_NE(run.err.find(c.errFragment), std::string::npos) << run.err;
    // Errors go to the error stream alone, so a script reading the output gets nothing from a
    // failed run.
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
  // Nothing half-written is left where a page could not go.
  EXPECT_FALSE(fs::exists(dir.file("p.jpg")));
}

TEST_F(PreviewCli, AnythingReadableIsDrawnEvenWhenNothingInItIsADrawing) {
  // The length 22 is given because the second input ends in a NUL, which a plain literal would
  // lose: 18 letters and spaces, CR, LF, 1A and 00. The third input has no line break after EOF.
  const std::string inputs[] = {"", std::string("AutoCAD Binary DXF\r\n\x1A\0", 22), "  0\r\nEOF"};
  for (const std::string& bytes : inputs) {
    writeFile(dir.file("odd.dxf"), bytes);
    CliRun run = runLexdraft({"preview", dir.file("odd.dxf"), "-o", dir.file("odd.png")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir.file("odd.png")));
  }
}

#else

// In a build without the preview the command ends with the status of a refused command line.
// Plan.dxf is created first so that a missing file cannot be the reason for the failure.
TEST(PreviewCli, AbsentWithoutTheDesktopProgram) {
  TempDir dir;
  writeFile(dir.file("Plan.dxf"), "");
  CliRun run = runLexdraft({"preview", dir.file("Plan.dxf")});
  EXPECT_EQ(run.status, 2);
}

#endif

}  // namespace
}  // namespace lexdraft
