// "lexdraft rebuild", run in-process.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::crlfLines;
using testing::TempDir;
using testing::utf16le;

using testing::CliRun;

CliRun rebuild(std::vector<std::string> args, bool interactive = false,
               const std::string& input = "") {
  args.insert(args.begin(), "rebuild");
  return testing::runLexdraft(args, interactive, input);
}

void writePair(const TempDir& dir, const std::vector<std::string>& text) {
  testing::writeFile(dir.file("plan-trans1.txt"), utf16le(crlfLines(text)));
  testing::writeFile(dir.file("plan-trans2.txt"),
                     utf16le(crlfLines({"AcDbMText", "  1", "{\\fArial;##000001##}##000002##"})));
}

TEST(RebuildCli, RebuildsWithTheReplacementFont) {
  TempDir dir;
  writePair(dir, {"##000001##", "Hola", "##000002##", "!"});
  const std::string textFile = dir.file("plan-trans1.txt");
  CliRun run = rebuild({"--font", "SimSun", textFile});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Joining DXF From Files:\n" + textFile + "\n" + dir.file("plan-trans2.txt") +
                         "\nTarget file:\n" + dir.file("plan-trans.dxf") +
                         " - Use this with AutoCAD or Compatible Software to finalize editing\n"
                         "DXF File successfully created!\n\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(testing::readFile(dir.file("plan-trans.dxf")),
            crlfLines({"AcDbMText", "  1", "{\\fSimSun;Hola}!"}));
}

TEST(RebuildCli, EachMissingIdentifierIsOneLineAndTheRunExitsWith3) {
  TempDir dir;
  writePair(dir, {"##000003##", "x"});
  CliRun run = rebuild({dir.file("plan-trans1.txt")});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err,
            "Error in file: wrong structure or corrupted identifier ##000001##\n"
            "Error in file: wrong structure or corrupted identifier ##000002##\n");
  EXPECT_NE(run.out.find("DXF File created, but 2 segment(s) were missing from the text file.\n"),
            std::string::npos);
}

TEST(RebuildCli, ExistingTargetsAreReplacedOnlyWhenAnsweredYes) {
  struct AnswerCase {
    std::vector<std::string> flags;
    bool interactive;
    std::string input;
    int status;
    bool replaced;
  };
  const AnswerCase cases[] = {
      {{"--yes"}, false, "", 0, true}, {{"--no"}, false, "", 3, false},
      {{}, false, "", 3, false},                                   // nobody to ask: No
      {{}, true, "y\n", 0, true},      {{}, true, "\n", 0, true},  // Yes is the default
      {{}, true, "n\n", 3, false},
  };
  for (const AnswerCase& c : cases) {
    TempDir dir;
    writePair(dir, {"##000001##", "a", "##000002##", "b"});
    testing::writeFile(dir.file("plan-trans.dxf"), "old");
    std::vector<std::string> args = c.flags;
    args.push_back(dir.file("plan-trans1.txt"));
    CliRun run = rebuild(args, c.interactive, c.input);
    EXPECT_EQ(run.status, c.status) << c.input << run.err;
    EXPECT_EQ(testing::readFile(dir.file("plan-trans.dxf")) != "old", c.replaced) << c.input;
    if (!c.replaced) {
      EXPECT_NE(run.out.find("Action canceled - File was not overwritten."), std::string::npos);
    }
    if (c.flags.empty()) {
      EXPECT_NE(run.err.find("WARNING: Target file already exist!\nDo you want to override it?"),
                std::string::npos);
    }
  }
}

TEST(RebuildCli, FailureAndUsageErrors) {
  TempDir dir;
  writePair(dir, {"##000001##"});  // the last identifier line has no text line
  CliRun failed = rebuild({dir.file("plan-trans1.txt")});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(
      failed.err.substr(0, failed.err.find('\n')),
      "The target file is already open by another application. Please close it and try again.");
  EXPECT_NE(failed.err.find(dir.file("plan-trans1.txt") + ", line 1: "), std::string::npos)
      << failed.err;

  EXPECT_EQ(rebuild({dir.file("nothing-trans1.txt")}).status, 2);
  EXPECT_EQ(rebuild({}).status, 2);
  EXPECT_EQ(rebuild({"--codepage", "no-such-page", dir.file("plan-trans1.txt")}).status, 2);
  EXPECT_EQ(rebuild({"--yes", "--no", dir.file("plan-trans1.txt")}).status, 2);
}

}  // namespace
}  // namespace lexdraft
