// "lexdraft count", run in-process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "cli/cli.h"
#include "count_cli.h"
#include "support/child_process.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::crlfLines;
using testing::TempDir;
using testing::writeFile;

using testing::CliRun;

// The grouping character comes from the user's locale; the tests want the plain one, set in a
// child so that the test process keeps its own.
CliRun runCount(std::vector<std::string> args) {
  // The command name goes in front, so the tests pass just flags and paths, flags first.
  args.insert(args.begin(), "count");
  return testing::runLexdraftInChild(
      args, {.unprivileged = false, .maxFileBytes = std::nullopt, .environment = {{"LC_ALL", "C"}}});
}

// Each test gets a new fixture and with it an empty folder. The drawing isn't there until plan()
// is called, which writes it and returns its path.
class CountCli : public ::testing::Test {
 protected:

  // One MTEXT, one TEXT and one dimension text, in AC1021.
  std::string plan() {
    // Counts as 4 words by default: "Room", "Floor", "plan" and "Exit". The number 101 is left
    // out, and so is "Gap", as dimension text isn't taken unless asked for. The font code in the
    // MTEXT is formatting, and \P is a paragraph break that parts "101" from "Floor".
    std::string path = dir.file("plan.dxf");
    writeFile(path, crlfLines({"  0", "SECTION",
                               "  2", "HEADER",
                               "  9", "$ACADVER",
                               "  1", "AC1021",
                               "  0", "ENDSEC",
                               "  0", "SECTION",
                               "  2", "ENTITIES",
                               "  0", "MTEXT",
                               "100", "AcDbEntity",
                               "100", "AcDbMText",
                               "  1", "{\\fArial;Room 101}\\PFloor plan",
                               "  0", "TEXT",
                               "100", "AcDbEntity",
                               "100", "AcDbText",
                               "  1", "Exit",
                               "  0", "DIMENSION",
                               "100", "AcDbEntity",
                               "100", "AcDbDimension",
                               "  1", "Gap",
                               "  0", "ENDSEC",
                               "  0", "EOF"}));
    return path;
  }

  TempDir dir;
};

TEST_F(CountCli, PrintsTheLog) {
  std::string path = plan();
  // The same path twice is two drawings: both are listed and the total is 4 + 4 = 8.
  CliRun run = runCount({path, path});
  EXPECT_EQ(run.status, 0) << run.err;
  // The drawing names no code page and gets no warning, because its version, AC1021, is later than
  // AC1018 and its text is UTF-8.
  EXPECT_EQ(run.out, "Counting Words Within Text From Files:\n" + path +
                         "   -   Word count: 4\nCode page: UTF-8 (drawings after AC1018)\n" + path +
                         "   -   Word count: 4\nCode page: UTF-8 (drawings after AC1018)\n"
                         "Total Word count: 8\n");
  EXPECT_EQ(run.err, "");
}

// What the object flags choose is checked beside extraction (object_choice_cli_test.cpp).

TEST_F(CountCli, JsonInsteadOfTheLog) {
  std::string path = plan();
  CliRun run = runCount({"--json", path, path});
  EXPECT_EQ(run.status, 0) << run.err;
  // The path goes through inJson because a Windows path has backslashes, which JSON needs escaped.
  const std::string drawing = "{\"path\": \"" + testing::inJson(path) + "\", \"words\": 4}";
  EXPECT_EQ(run.out, "{\"drawings\": [" + drawing + ", " + drawing +
                         "], \"failures\": [], \"totalWords\": 8}\n");
}

TEST_F(CountCli, JsonEscapesQuotesBackslashesAndTabsInNames) {
  if (testing::kOnWindows) GTEST_SKIP() << "Windows forbids quotes, backslashes and tabs in names";
  std::string path = plan();
  std::string odd = dir.file("we\"ird\\name\tx.dxf");
  std::filesystem::copy_file(path, odd);
  CliRun run = runCount({"--json", odd});
  EXPECT_EQ(run.status, 0) << run.err;
  std::string escaped = dir.path().string() + "/we\\\"ird\\\\name\\tx.dxf";
  EXPECT_EQ(run.out, "{\"drawings\": [{\"path\": \"" + escaped +
                         "\", \"words\": 4}], \"failures\": [], \"totalWords\": 4}\n");
}

// The good drawing stands between two bad ones, so it is counted after one failure and followed by
// another. Both forms of output must report the same three results and end with status 1.
TEST_F(CountCli, AFailureIsReportedAndTheOthersAreCounted) {
  std::string path = plan();
  std::string dwg = dir.file("plan.dwg");
  // The explicit length keeps the two NUL bytes: six characters and two zeros make 8.
  writeFile(dwg, std::string("AC1027\0\0", 8));
  std::string missing = dir.file("missing.dxf");
  for (bool json : {false, true}) {
    std::vector<std::string> args = {dwg, path, missing};
    if (json) args.insert(args.begin(), "--json");
    CliRun run = runCount(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(dwg + ": this is a DWG file"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(missing + ": cannot open the file"), std::string::npos) << run.err;
    if (json) {
      // Compares everything before the failures in full, so a failed file can't slip into the list
      // of drawings. If the key were absent, the whole output would be compared and the check
      // would fail.
      EXPECT_EQ(run.out.substr(0, run.out.find("\"failures\"")),
                "{\"drawings\": [{\"path\": \"" + testing::inJson(path) + "\", \"words\": 4}], ");
      // Stops in the middle of the message, since this test fixes just its beginning. The error
      // text repeats the path that already stands in its own field.
      EXPECT_NE(run.out.find("\"failures\": [{\"path\": \"" + testing::inJson(dwg) +
                             "\", \"error\": \"" + testing::inJson(dwg) + ": this is a DWG file"),
                std::string::npos)
          << run.out;
      EXPECT_NE(run.out.find("{\"path\": \"" + testing::inJson(missing) + "\", \"error\": \"" +
                             testing::inJson(missing) +
                             ": cannot open the file: No such file or directory\"}], "
                             "\"totalWords\": 4}\n"),
                std::string::npos)
          << run.out;
    } else {
      // A failed file keeps its line in the log but has no code page line, and it adds nothing to
      // the total.
      EXPECT_EQ(run.out, "Counting Words Within Text From Files:\n" + dwg + "   -   Not counted\n" +
                             path + "   -   Word count: 4\nCode page: UTF-8 (drawings after "
                             "AC1018)\n" + missing +
                             "   -   Not counted\nTotal Word count: 4\n");
    }
  }
}

TEST_F(CountCli, UsageErrors) {
  std::string path = plan();
  // Without a drawing there is nothing to do, and that counts as wrong usage.
  EXPECT_EQ(runCount({}).status, 2);
  EXPECT_EQ(runCount({dir.file("missing.dxf")}).status, 1);  // reported, not a usage error
  EXPECT_EQ(runCount({"--codepage", "no-such-page", path}).status, 2);
  EXPECT_EQ(runCount({"--ignore-numbers", "--count-numbers", path}).status, 0);  // last one wins
}

TEST_F(CountCli, SameCountWhateverTheCodePage) {
  std::string path = dir.file("old.dxf");
  // The Cyrillic bytes are letters of either page, and the escaped U+0416 is a letter too.
  writeFile(path, crlfLines({"  9", "$ACADVER", "  1", "AC1015", "AcDbText", "  1",
                             "\xCF\xF0\xE8\xE2\xE5\xF2 \\U+0416 ok", "  0", "EOF"}));
  // The three words are the six Cyrillic bytes, the escaped letter and "ok". An escape read as
  // plain characters, or a byte taken for punctuation, could change the number.
  for (const char* codePage : {"windows-1252", "windows-1251", "windows-1250"}) {
    EXPECT_NE(runCount({"--json", "--codepage", codePage, path}).out.find("\"totalWords\": 3}"),
              std::string::npos)
        << codePage;
  }

  CliRun byDefault = runCount({"--json", path});
  EXPECT_NE(byDefault.out.find("\"totalWords\": 3}"), std::string::npos);
  // The warning goes to the error stream, so the output stays valid JSON for a program that reads
  // it.
  EXPECT_EQ(byDefault.err,
            "Warning: " + path + " names no code page ($DWGCODEPAGE); windows-1252 is used.\n");
  CliRun given = runCount({"--json", "--codepage", "windows-1251", path});
  EXPECT_NE(given.out.find("\"totalWords\": 3}"), std::string::npos);
  // Naming a page settles the question, so the warning disappears although the drawing is the
  // same.
  EXPECT_EQ(given.err, "");

  // The drawing's own code page, unless one is given ("ANSI_" names too).
  writeFile(path,
            crlfLines({"  9", "$ACADVER", "  1", "AC1015", "  9", "$DWGCODEPAGE", "  3",
                       "ANSI_1251", "AcDbText", "  1", "\xCF\xF0\xE8\xE2\xE5\xF2 \\U+0416 ok", "  0", "EOF"}));
  CliRun fromDrawing = runCount({path});
  EXPECT_NE(fromDrawing.out.find("Word count: 3\nCode page: windows-1251 (from the drawing)\n"),
            std::string::npos)
      << fromDrawing.out;
  EXPECT_EQ(fromDrawing.err, "");
  // The option outranks the 1251 named in the drawing, and the log shows the page under its
  // windows- name whichever form was typed.
  CliRun overridden = runCount({"--codepage", "ANSI_1252", path});
  EXPECT_NE(overridden.out.find("Word count: 3\nCode page: windows-1252 (given)\n"),
            std::string::npos)
      << overridden.out;
}

TEST_F(CountCli, LeaderOption) {
  // A multileader holds its text under group code 304, not under 1 like the objects in plan(), so
  // it needs a case of its own.
  std::string path = dir.file("leader.dxf");
  writeFile(path, crlfLines({"  0", "MULTILEADER", "100", "AcDbEntity", "100", "AcDbMLeader",
                             "304", "Leader note"}));
  // Leaders are taken by default: no flag and --leader both give 2, and --no-leader leaves nothing
  // to count.
  EXPECT_NE(runCount({"--json", path}).out.find("\"totalWords\": 2}"), std::string::npos);
  EXPECT_NE(runCount({"--json", "--leader", path}).out.find("\"totalWords\": 2}"),
            std::string::npos);
  EXPECT_NE(runCount({"--json", "--no-leader", path}).out.find("\"totalWords\": 0}"),
            std::string::npos);
}

TEST(DigitGroupingSeparator, CommaWhereTheLocaleHasNone) {
  // The C and POSIX locales define no thousands separator, so the comma is a fallback.
  EXPECT_EQ(digitGroupingSeparator("C"), ",");
  EXPECT_EQ(digitGroupingSeparator("POSIX"), ",");
  // A locale that isn't installed must lead to the same fallback and not to an error.
  EXPECT_EQ(digitGroupingSeparator("xx_NOWHERE.UTF-8"), ",");
}

}  // namespace
}  // namespace lexdraft
