// Several files in one run of the command line: every file is handled, the exit status tells the
// worst that happened, and the log keeps its columns on a terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::CliRun;
using testing::crlfLines;
using testing::readFile;
using testing::runLexdraft;
using testing::TempDir;
using testing::writeFile;

namespace fs = std::filesystem;

// A drawing of n TEXT objects, "Word 1" to "Word n": one word each, numbers left out.
std::string drawingOf(int n) {
  // Group codes and values alternate, one to a line, so an entry added here needs its partner or
  // each later pair shifts. The header names ANSI_1252, which is why the logs of these drawings
  // say the code page came from the drawing.
  std::vector<std::string> lines = {"  0", "SECTION",      "  2", "HEADER",    "  9", "$ACADVER",
                                    "  1", "AC1015",       "  9", "$DWGCODEPAGE", "  3", "ANSI_1252",
                                    "  0", "ENDSEC",       "  0", "SECTION",   "  2", "ENTITIES"};
  for (int i = 1; i <= n; ++i) {
    // The closing group code 1 announces the text value, which the push after this loop supplies;
    // nothing may come between the two.
    for (const char* line : {"  0", "TEXT", "100", "AcDbEntity", "100", "AcDbText", "  1"})
      lines.push_back(line);
    lines.push_back("Word " + std::to_string(i));
  }
  for (const char* line : {"  0", "ENDSEC", "  0", "EOF"}) lines.push_back(line);
  return crlfLines(lines);
}

// Follows from the $DWGCODEPAGE value that drawingOf writes; change one and the other must follow.
const std::string kCodePageLine = "Code page: windows-1252 (from the drawing)";

// The length is given because a plain literal would stop at the final NUL: 18 letters and spaces,
// CR, LF, 0x1A and NUL make 22.
const std::string kBinary = std::string("AutoCAD Binary DXF\r\n\x1A\0", 22);

// The two files that fail stand between two good ones, so stopping at the first failure would
// leave b without its pair, and taking the status of the last file would give 0 instead of 1.
TEST(BatchCli, ExtractHandlesEveryFileAndExitsWithTheWorst) {
  TempDir dir;
  writeFile(dir.file("a.dxf"), drawingOf(2));
  writeFile(dir.file("bin.dxf"), kBinary);
  writeFile(dir.file("b.dxf"), drawingOf(3));
  CliRun run = runLexdraft({"extract", dir.file("a.dxf"), dir.file("missing.dxf"),
                            dir.file("bin.dxf"), dir.file("b.dxf")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(fs::exists(dir.file("a-trans1.txt")));
  EXPECT_TRUE(fs::exists(dir.file("b-trans1.txt")));
  EXPECT_FALSE(fs::exists(dir.file("bin-trans1.txt")));
  // The whole error stream is compared, so the messages must come in the order of the arguments
  // and the good files must add nothing.
  EXPECT_EQ(run.err, dir.file("missing.dxf") +
                         ": cannot open the file: No such file or directory\n" +
                         dir.file("bin.dxf") +
                         ": this is a binary DXF file, not an ASCII DXF drawing; save it as ASCII "
                         "DXF and try again\n");
  const std::string done = "The target files were successfully created.\n\n";
  const std::string failed = "The target files were not created.\n\n";
  // Each search starts just past the previous match, which checks the order of the four outcomes
  // as well as their presence.
  std::size_t at = 0;
  for (const std::string& line : {done, failed, failed, done}) {
    at = run.out.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << " in\n" << run.out;
    // Without this step the second search for the failure text would find the first failure again,
    // and a log with a single failure would pass.
    ++at;
  }

  // A skipped file and a completed one: 3; all completed: 0.
  writeFile(dir.file("a-trans1.txt"), "translated");
  CliRun partial = runLexdraft({"extract", "--no", dir.file("a.dxf"), dir.file("b.dxf")});
  EXPECT_EQ(partial.status, 3);
  EXPECT_EQ(readFile(dir.file("a-trans1.txt")), "translated");
  // The targets still exist, but --yes replaces them instead of skipping, so the status goes back
  // to 0.
  EXPECT_EQ(runLexdraft({"extract", "--yes", dir.file("a.dxf"), dir.file("b.dxf")}).status, 0);
}

// Four arguments meet four situations: a skeleton given in place of its text file, a good pair, a
// name that doesn't exist, and a pair whose text file lacks a segment. The last one still gives a
// drawing.
TEST(BatchCli, RebuildHandlesEveryPair) {
  TempDir dir;
  writeFile(dir.file("a.dxf"), drawingOf(2));
  writeFile(dir.file("b.dxf"), drawingOf(2));
  // Asserted rather than expected, since the rebuild below needs the pairs this run writes.
  ASSERT_EQ(runLexdraft({"extract", dir.file("a.dxf"), dir.file("b.dxf")}).status, 0);
  // The drawing has two texts and this file keeps the first alone, so ##000002## is the identifier
  // the error message must name.
  writeFile(dir.file("b-trans1.txt"), testing::utf16le(crlfLines({"##000001##", "Uno"})));
  CliRun run = runLexdraft({"rebuild", dir.file("a-trans2.txt"), dir.file("a-trans1.txt"),
                            dir.file("gone-trans1.txt"), dir.file("b-trans1.txt")});
  // The failures outrank the missing segment, which alone would give 3.
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(fs::exists(dir.file("a-trans.dxf")));
  EXPECT_TRUE(fs::exists(dir.file("b-trans.dxf")));  // with a missing segment: still done
  EXPECT_NE(run.err.find(dir.file("a-trans2.txt") + ": this is the skeleton file"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(dir.file("gone-trans1.txt") + ": cannot open the file"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("Error in file: wrong structure or corrupted identifier ##000002##"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("DXF File not created.\n"), std::string::npos) << run.out;

  // Only the missing segment left: 3.
  EXPECT_EQ(
      runLexdraft({"rebuild", "--yes", dir.file("a-trans1.txt"), dir.file("b-trans1.txt")}).status,
      3);
}

TEST(BatchCli, ExtractWritesThePairsIntoTheOutputFolder) {
  TempDir dir;
  // Separate folders for input and output let the checks tell a pair written beside the drawing
  // from one written where the option points.
  fs::create_directories(dir.file("in"));
  fs::create_directories(dir.file("out"));
  writeFile(dir.file("in/plan.dxf"), drawingOf(1));
  CliRun run = runLexdraft({"extract", "--output-dir", dir.file("out"), dir.file("in/plan.dxf")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testing::fromUtf16le(readFile(dir.file("out/plan-trans1.txt"))),
            "##000001##\r\nWord 1\r\n");
  EXPECT_TRUE(fs::exists(dir.file("out/plan-trans2.txt")));
  EXPECT_FALSE(fs::exists(dir.file("in/plan-trans1.txt")));
  EXPECT_NE(run.out.find(dir.file("out/plan-trans1.txt") + " - Use this file"), std::string::npos)
      << run.out;
  // And back from there.
  CliRun rebuilt = runLexdraft({"rebuild", dir.file("out/plan-trans1.txt")});
  EXPECT_EQ(rebuilt.status, 0) << rebuilt.err;
  // With the text left untranslated the round trip must give back the input byte for byte. The
  // option isn't repeated: the rebuilt drawing lands beside the text file it was made from.
  EXPECT_EQ(readFile(dir.file("out/plan-trans.dxf")), drawingOf(1));
}

// The lines a terminal shows for what was written to it: carriage returns, backspaces and
// "erase to the end of the line" applied.
std::vector<std::string> screenLines(const std::string& written) {
  // Starts with one empty line because the loop writes to the last one. For the same reason,
  // output that ends in a line feed gives an empty last element.
  std::vector<std::string> lines(1);
  std::size_t column = 0;
  for (std::size_t i = 0; i < written.size(); ++i) {
    // Taken afresh for each character: adding a line may move the vector's elements and would
    // leave an older reference dangling.
    std::string& line = lines.back();
    char c = written[i];
    if (c == '\n') {
      lines.emplace_back();
      column = 0;
    } else if (c == '\r') {
      column = 0;
    } else if (c == '\b') {
      // A backspace moves the cursor and erases nothing; at the left edge it stays where it is.
      if (column > 0) --column;
    } else if (written.compare(i, 3, "\033[K") == 0) {
      // Cuts what stands from the cursor on; the minimum keeps the resize from ever lengthening
      // the line.
      line.resize(std::min(line.size(), column));
      // The sequence is three characters long: two are skipped here and the loop's own step takes
      // the third.
      i += 2;
    } else {
      // At the end of the line this adds one cell; further left the character replaces the one
      // there, so "ab\rc" shows as "cb".
      if (line.size() <= column) line.resize(column + 1, ' ');
      line[column++] = c;
    }
  }
  return lines;
}

TEST(BatchCli, CountLinesLineUpOnATerminalAndKeepTheirDotsElsewhere) {
  testing::ScopedEnvironment locale{"LC_ALL", "C"};
  TempDir dir;
  writeFile(dir.file("a.dxf"), drawingOf(25));  // two progress dots
  writeFile(dir.file("longer-name.dxf"), drawingOf(3));
  const std::vector<std::string> args = {"count", dir.file("a.dxf"), dir.file("longer-name.dxf")};
  // The last argument makes the output a terminal, and the second leaves the input without one:
  // the alignment has to depend on the output alone.
  CliRun onScreen = runLexdraft(args, false, "", true);
  EXPECT_EQ(onScreen.status, 0) << onScreen.err;
  // Looks at the raw output, because the dots are gone from the finished screen that screenLines
  // works out below.
  EXPECT_NE(onScreen.out.find(dir.file("a.dxf") + ".."), std::string::npos)
      << "the dots show while counting";
  std::vector<std::string> lines = screenLines(onScreen.out);
  // Guards the indexing below: a heading, two lines for each of the two drawings, and the total.
  ASSERT_GE(lines.size(), 6u);
  // Both paths share the folder, so the padding is the difference of the names: "longer-name.dxf"
  // has 15 characters and "a.dxf" has 5, which leaves 10 spaces. The dots must have been wiped.
  EXPECT_EQ(lines[1], dir.file("a.dxf") + std::string(10, ' ') + "   -   Word count: 25");
  EXPECT_EQ(lines[2], kCodePageLine);
  EXPECT_EQ(lines[3], dir.file("longer-name.dxf") + "   -   Word count: 3");
  EXPECT_EQ(lines[4], kCodePageLine);
  EXPECT_EQ(lines[5], "Total Word count: 28");

  // Redirected, the log is as the desktop program writes it.
  CliRun redirected = runLexdraft(args);
  // Here the two dots stay in the line and no padding is added, since what was written to a file
  // can't be taken back.
  EXPECT_EQ(redirected.out, "Counting Words Within Text From Files:\n" + dir.file("a.dxf") +
                                "..   -   Word count: 25\n" + kCodePageLine + "\n" +
                                dir.file("longer-name.dxf") + "   -   Word count: 3\n" +
                                kCodePageLine + "\nTotal Word count: 28\n");
}

// What the three commands gave with the jobs given: exit statuses, logs and messages (the
// folder's name taken out), and whether the answered No kept its text file.
std::vector<std::string> runWithJobs(const std::string& jobs) {
  TempDir dir;
  writeFile(dir.file("a.dxf"), drawingOf(2));
  writeFile(dir.file("bin.dxf"), kBinary);
  // Far larger than its neighbours, so with several jobs c can be finished while b is still being
  // worked on, and a log written in order of completion would differ.
  writeFile(dir.file("b.dxf"), drawingOf(300));
  writeFile(dir.file("c.dxf"), drawingOf(3));
  // a and b have their pairs already: the first question is answered No, the second Yes.
  runLexdraft({"extract", "--yes", dir.file("a.dxf"), dir.file("b.dxf")});
  // A marker that extraction would not produce, so reading it back at the end shows whether the No
  // was respected.
  writeFile(dir.file("a-trans1.txt"), "translated");
  const std::vector<std::string> drawings = {dir.file("a.dxf"), dir.file("missing.dxf"),
                                             dir.file("bin.dxf"), dir.file("b.dxf"),
                                             dir.file("c.dxf")};
  std::vector<CliRun> runs;
  std::vector<std::string> args = {"extract", "-j", jobs};
  args.insert(args.end(), drawings.begin(), drawings.end());
  // The answers are read in turn: "n" belongs to a and "y" to b. If the questions came in another
  // order, the No would fall on b and the marker in a's text file would be lost. c has no pair yet
  // and needs no answer.
  runs.push_back(runLexdraft(args, true, "n\ny\n"));
  // bin-trans1.txt doesn't exist, as extraction refuses the binary file, which puts a failure
  // between two pairs that can be rebuilt.
  args = {"rebuild", "--jobs", jobs, "--yes", dir.file("b-trans1.txt"), dir.file("bin-trans1.txt"),
          dir.file("c-trans1.txt")};
  runs.push_back(runLexdraft(args));
  args = {"count", "-j", jobs};
  args.insert(args.end(), drawings.begin(), drawings.end());
  runs.push_back(runLexdraft(args));
  std::vector<std::string> seen;
  // Each call works in its own temporary folder, so its path has to go before the results of two
  // calls can be compared. The search restarts after each replacement and ends when the path no
  // longer occurs.
  auto plain = [&](std::string text) {
    for (std::size_t at; (at = text.find(dir.path().string())) != std::string::npos;)
      text.replace(at, dir.path().string().size(), "DIR");
    return text;
  };
  // One string for each command, in the order extract, rebuild, count; the text file's content
  // follows as the fourth element.
  for (const CliRun& run : runs)
    seen.push_back(std::to_string(run.status) + "\n" + plain(run.out) + "--\n" + plain(run.err));
  seen.push_back(readFile(dir.file("a-trans1.txt")));
  return seen;
}

TEST(BatchCli, JobsChangeNeitherLogNorAnswersNorStatus) {
  // The run with one job is the reference that the others must equal in full.
  const std::vector<std::string> one = runWithJobs("1");
  ASSERT_EQ(one.size(), 4u);
  // Shows that the question was really asked and refused; without this, runs that all skipped the
  // question would still agree with each other.
  EXPECT_NE(one[0].find("Action canceled"), std::string::npos) << one[0];
  EXPECT_EQ(one[3], "translated");
  for (const char* jobs : {"2", "3"}) EXPECT_EQ(runWithJobs(jobs), one) << jobs;
}

}  // namespace
}  // namespace lexdraft
