// "lexdraft count --analysis", run in-process.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cli/cli.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::CliRun;
using testing::crlfLines;
using testing::TempDir;
using testing::writeFile;

// Takes its arguments by value, so the command's name can be put in front without touching the
// caller's list.
CliRun runCount(std::vector<std::string> args) {
  args.insert(args.begin(), "count");
  return testing::runLexdraft(args);
}

// Gives each test its own temporary folder and a drawing with known figures, which plan writes on
// request.
class AnalysisCli : public ::testing::Test {
 protected:
  // The tests compare whole messages, so the locale is fixed here instead of being taken from the
  // machine.
  testing::ScopedEnvironment locale{"LC_ALL", "C"};

  // "Room 101" and "Floor plan" in an MTEXT, "Exit" in a TEXT, in AC1021: 3 segments, 4 words
  // (the number is left out), 20 characters, 22 with spaces.
  std::string plan() {
    // The characters are 7 for "Room 101", 9 for "Floor plan" and 4 for "Exit", 20 in all; the two
    // blanks make 22. The font code, the braces and the paragraph break add nothing to the
    // figures.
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
                               "  0", "ENDSEC",
                               "  0", "EOF"}));
    return path;
  }

  TempDir dir;
};

TEST_F(AnalysisCli, JsonListsEachDrawingWithItsBandsAndTheTotal) {
  const std::string path = plan();
  const std::string missing = dir.file("missing.dxf");
  // The drawing is given twice with a missing one between, which shows that the run goes on after
  // a failure and that the second copy counts as repeated across drawings.
  CliRun run = runCount({"--analysis", "--json", path, missing, path});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(missing + ": cannot open the file"), std::string::npos) << run.err;
  const std::string none =
      "{\"segments\": 0, \"words\": 0, \"characters\": 0, "
      "\"charactersWithSpaces\": 0}";
  // From here on plan is this string and hides the fixture's method, which has done its work
  // above.
  const std::string plan =
      "{\"segments\": 3, \"words\": 4, \"characters\": 20, "
      "\"charactersWithSpaces\": 22}";
  // The same figures without braces, because a drawing's object holds them beside its path and
  // bands.
  const std::string planFigures =
      "\"segments\": 3, \"words\": 4, \"characters\": 20, \"charactersWithSpaces\": 22";
  const std::string pathInJson = testing::inJson(path), missingInJson = testing::inJson(missing);
  // The totals are twice the plan's: 6 segments, 8 words, 40 and 44 characters. The first copy
  // fills "new" and the second "repeatedAcross"; the three segments differ from each other, so
  // "repeatedWithin" stays at zero.
  EXPECT_EQ(run.out,
            "{\"drawings\": [{\"path\": \"" + pathInJson + "\", " + planFigures + ", \"new\": " +
                plan + ", \"repeatedWithin\": " + none + ", \"repeatedAcross\": " + none +
                "}, {\"path\": \"" + missingInJson + "\", \"error\": \"" + missingInJson +
                ": cannot open the file: No such file or directory\"}, {\"path\": \"" + pathInJson +
                "\", " + planFigures + ", \"new\": " + none + ", \"repeatedWithin\": " + none +
                ", \"repeatedAcross\": " + plan +
                "}], \"total\": {\"segments\": 6, \"words\": 8, \"characters\": 40, "
                "\"charactersWithSpaces\": 44, \"new\": " +
                plan + ", \"repeatedWithin\": " + none + ", \"repeatedAcross\": " + plan + "}}\n");
}

TEST_F(AnalysisCli, TableOnStandardOutputAndCsvToAFile) {
  const std::string path = plan();
  const std::string csv = dir.file("quote.csv");
  CliRun run = runCount({"--analysis", "--csv", csv, path});
  EXPECT_EQ(run.status, 0) << run.err;
  // Only the part before the first blank line is compared exactly; of the table below it, just the
  // total row is looked for.
  EXPECT_EQ(run.out.substr(0, run.out.find("\n\n")),
            "Analysing Text Within Files:\n" + path +
                "   -   Word count: 4\nCode page: UTF-8 (drawings after AC1018)");
  EXPECT_NE(run.out.find("\nTotal     "), std::string::npos) << run.out;
  // The plan's four figures stand twice, as the total and as new, since a single drawing repeats
  // nothing here; the eight zeros are the two repeated bands.
  EXPECT_NE(testing::readFile(csv).find("\r\nTotal,3,4,20,22,3,4,20,22,0,0,0,0,0,0,0,0,\r\n"),
            std::string::npos);

  // A CSV file that cannot be written fails the run after the table.
  CliRun unwritable = runCount({"--analysis", "--csv", dir.file("no/such/folder.csv"), path});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.err.find("folder.csv"), std::string::npos) << unwritable.err;
}

TEST_F(AnalysisCli, CsvNeedsTheAnalysis) {
  const std::string path = plan();
  // Status 2 tells a refused command line from the 1 that the tests above expect when a run fails.
  EXPECT_EQ(runCount({"--csv", dir.file("quote.csv"), path}).status, 2);
}

}  // namespace
}  // namespace lexdraft
