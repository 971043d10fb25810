/*
 * Runs the extract command on small drawings and checks its exit status, its two output streams
 * and the files it leaves. Each test works in a temporary folder, where a drawing NAME.dxf gives
 * NAME-trans1.txt for the translator and NAME-trans2.txt as the skeleton. Status 0 means done, 1 a
 * failure, 2 wrong usage and 3 that existing files were kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/cli.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

using testing::CliRun;
using testing::runLexdraft;

// The TEXT carries coordinates in groups 10, 20 and 30 and the MTEXT has none. Their order in the
// drawing decides the identifiers: "Hello" is ##000001## and "World" is ##000002##.
const std::string kDrawing =
    "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n"
    "  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_1252\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nTEXT\r\n100\r\nAcDbText\r\n"
    " 10\r\n1.5\r\n 20\r\n2\r\n 30\r\n0\r\n  1\r\nHello\r\n"
    "  0\r\nMTEXT\r\n100\r\nAcDbEntity\r\n100\r\nAcDbMText\r\n  1\r\nWorld\r\n"
    "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

TEST(ExtractCli, WritesThePairAndTheLogWithPlatformLineEnds) {
  TempDir dir;
  writeFile(dir.file("plan.dxf"), kDrawing);
  CliRun run = runLexdraft({"extract", dir.file("plan.dxf")});
  EXPECT_EQ(run.status, 0) << run.err;
  std::string base = dir.file("plan");
  // The log ends its lines with a bare line feed, while the text file checked below is UTF-16 with
  // CR LF.
  EXPECT_EQ(run.out, "Extracting Text From File:\n" + dir.file("plan.dxf") + "\nTarget Files:\n" +
                         base + "-trans1.txt - Use this file to translate with your CAT\n" + base +
                         "-trans2.txt - Keep this file untouched\n"
                         "Code page: windows-1252 (from the drawing)\n"
                         "The target files were successfully created.\n\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(testing::fromUtf16le(readFile(base + "-trans1.txt")),
            "##000001##\r\nHello\r\n##000002##\r\nWorld\r\n");
}

TEST(ExtractCli, OptionsChooseTheObjects) {
  TempDir dir;
  writeFile(dir.file("plan.dxf"), kDrawing);
  // Dropping the MTEXT removes "World", and the coordinates 1.5, 2 and 0 are appended to the
  // identifier of the text that remains.
  CliRun run = runLexdraft({"extract", "--no-mtext", "--coordinates", dir.file("plan.dxf")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testing::fromUtf16le(readFile(dir.file("plan-trans1.txt"))),
            "##000001##(1.5,2,0)\r\nHello\r\n");
}

// One way of answering the overwrite question, by flag, by typing or by having no terminal to ask
// on, with the status and file state it must lead to.
struct AnswerCase {
  std::string name;
  std::vector<std::string> flags;
  bool interactive;
  std::string input;
  int status;
  bool overwritten;
  std::string errFragment;  // "": nothing on the error stream, no question and no hint
};

TEST(ExtractCli, ExistingTargetsAreReplacedOnlyWhenTheAnswerIsYes) {
  const AnswerCase cases[] = {
      {"--yes", {"--yes"}, false, "", 0, true, ""},
      {"--no", {"--no"}, false, "", 3, false, ""},
      {"no terminal: No, with a hint", {}, false, "", 3, false, "use --yes"},
      {"terminal, Enter keeps the text file", {}, true, "\n", 3, false, "[y/N]"},
      {"terminal, y", {}, true, "y\n", 0, true, "overwrite the file(s)?"},
      {"terminal, n", {}, true, "n\n", 3, false, "overwrite the file(s)?"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so a file replaced in one can't affect the next.
    TempDir dir;
    writeFile(dir.file("plan.dxf"), kDrawing);
    // Extraction would not write "old", so any other content afterwards means the file was
    // replaced.
    writeFile(dir.file("plan-trans1.txt"), "old");
    std::vector<std::string> args = {"extract"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    args.push_back(dir.file("plan.dxf"));
    CliRun run = runLexdraft(args, c.interactive, c.input);
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
    EXPECT_EQ(readFile(dir.file("plan-trans1.txt")) != "old", c.overwritten) << c.name;
    // Searching for an empty string succeeds in any text, so the cases that must stay silent need
    // a comparison of their own.
    if (c.errFragment.empty()) {
      EXPECT_EQ(run.err, "") << c.name;
    } else {
      EXPECT_NE(run.err.find(c.errFragment), std::string::npos) << c.name << "\n" << run.err;
    }
  }
  // Only the skeleton there: it holds no translation, and Enter replaces it.
  TempDir dir;
  writeFile(dir.file("plan.dxf"), kDrawing);
  writeFile(dir.file("plan-trans2.txt"), "old");
  // Enter takes the default, which is No when a text file is at stake but Yes here, as the capital
  // letter in the prompt shows.
  CliRun run = runLexdraft({"extract", dir.file("plan.dxf")}, true, "\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("[Y/n]"), std::string::npos) << run.err;
  EXPECT_NE(readFile(dir.file("plan-trans2.txt")), "old");
}

TEST(ExtractCli, UsageErrorsComeBeforeAnythingRuns) {
  TempDir dir;
  writeFile(dir.file("plan.dxf"), kDrawing);
  // Several cases name a good drawing beside the mistake, so a command that started work before
  // checking its arguments would leave a text file behind.
  const std::vector<std::vector<std::string>> cases = {
      {"extract"},
      {"extract", "--output-dir", dir.file("no-such-folder"), dir.file("plan.dxf")},
      {"extract", "--yes", "--no", dir.file("plan.dxf")},
      {"extract", "--codepage", "no-such-page", dir.file("plan.dxf")},
      {"extract", "--bogus", dir.file("plan.dxf")},
      {"frobnicate"},
      {},
  };
  for (const auto& args : cases) {
    CliRun run = runLexdraft(args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_FALSE(run.err.empty());
  }
  // Checked once after the loop, because all the cases share the folder.
  EXPECT_FALSE(std::filesystem::exists(dir.file("plan-trans1.txt")));
}

TEST(ExtractCli, FailureExitsWithOneAndNamesTheCause) {
  TempDir dir;
  // The bad value stands on the fourth line, which is the number the message must give.
  writeFile(dir.file("bad.dxf"), "  9\r\n$ACADVER\r\n  1\r\nAC2.10\r\n");
  CliRun run = runLexdraft({"extract", dir.file("bad.dxf")});
  EXPECT_EQ(run.status, 1);
  // The real cause alone: nothing here is open in another application.
  EXPECT_EQ(run.err, dir.file("bad.dxf") +
                         ", line 4: the $ACADVER value \"AC2.10\" is not a version number\n");
}

TEST(ExtractCli, HelpAndVersion) {
  // Help that was asked for is a success and goes to the normal output, unlike the usage errors
  // above.
  CliRun help = runLexdraft({"extract", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--no-mtext"), std::string::npos) << help.out;
  CliRun version = runLexdraft({"--version"});
  EXPECT_EQ(version.status, 0);
  // The number comes from the macro, so a new release needs no change here.
  EXPECT_EQ(version.out, std::string("lexdraft ") + LEXDRAFT_VERSION + "\n");
}

}  // namespace
}  // namespace lexdraft
