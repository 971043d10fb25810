/*
 * Exercises extractSelection from the outside: a test writes drawings into a temporary folder,
 * runs the command on a list of them, then checks the files left behind, the returned
 * CommandOutcome and what the interface recorded. RecordingInterface takes the user's place, so
 * answers to overwrite questions have to be queued in it before the run, while its log, questions,
 * messages and flags are read afterwards. Tests that loop over a table of cases make a new folder
 * and interface per case, so nothing carries over.
 */
#include "commands/extract_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundations/output_file.h"
#include "support/expectations.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::readFile;
using testing::RecordingInterface;
using testing::TempDir;
using testing::writeFile;

// The expected start of the message for a failed run, whatever the cause, even a malformed
// drawing. The actual cause follows after a CRLF.
const std::string kFailureText =
    "One of the target files is already open by another application. Please close them and try "
    "again.";

// Gives a small AC1015 drawing with count TEXT entities whose values are the prefix and a number
// from 1, so a count of 2 gives "Text 1" and "Text 2". The prefix goes in as raw bytes, which lets
// a test plant a windows-1252 character or a broken escape in the texts.
std::string drawingWithTexts(int count, const std::string& prefix = "Text ") {
  std::string drawing =
      "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n"
      "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  for (int i = 0; i < count; ++i)
    drawing += "  0\r\nTEXT\r\n100\r\nAcDbEntity\r\n100\r\nAcDbText\r\n  1\r\n" + prefix +
               std::to_string(i + 1) + "\r\n";
  return drawing + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

std::vector<FileEntry> entries(std::initializer_list<std::pair<const char*, bool>> list) {
  std::vector<FileEntry> result;
  for (auto [name, selected] : list) result.push_back(FileEntry{name, selected});
  return result;
}

// Passes the code page as a fixed choice, which is why the expected log reads "windows-1252
// (given)". There is no parameter for the settings, so the test of the output folder calls
// extractSelection itself.
CommandOutcome run(const TempDir& dir, const std::vector<FileEntry>& list, RecordingInterface& ui,
                   const Options& options = {}) {
  return extractSelection(dir.path().string(), list, options, CodePage::windows1252(), ui);
}

// Counts whatever the folder holds, hidden entries included, so a leftover temporary file makes
// the count too high.
std::size_t filesIn(const TempDir& dir) {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

TEST(ExtractSelection, LogsEachDrawingAndAsksBeforeReplacing) {
  TempDir dir;
  writeFile(dir.file("plan.dxf"), drawingWithTexts(23));
  writeFile(dir.file("site.dxf"), drawingWithTexts(1));
  writeFile(dir.file("site-trans1.txt"), "keep me");
  RecordingInterface ui;
  // One answer is enough: plan.dxf has no targets yet, so the question comes up for site.dxf
  // alone.
  ui.answers = {Answer::No};
  CommandOutcome outcome =
      run(dir, entries({{"notes.txt", false}, {"plan.dxf", true}, {"site.dxf", true}}), ui);

  const std::string d = dir.file("");  // the folder and its separator
  EXPECT_EQ(ui.log, "Extracting Text From File:\r\n" + d + "plan.dxf\r\nTarget Files:\r\n" + d +
                        "plan-trans1.txt - Use this file to translate with your CAT\r\n" + d +
                        "plan-trans2.txt - Keep this file untouched\r\n"
                        "Code page: windows-1252 (given)\r\n"
                        "..The target files were successfully created.\r\n\r\n" +
                        d + "site.dxf\r\nTarget Files:\r\n" + d +
                        "site-trans1.txt - Use this file to translate with your CAT\r\n" + d +
                        "site-trans2.txt - Keep this file untouched\r\n"
                        "Action canceled - no files were overwritten.\r\n\r\n");
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0].text,
            "WARNING: One or both of the target file(s) already exist!\r\nDo you want to "
            "overwrite the file(s)?");
  EXPECT_EQ(ui.questions[0].title, "Warning - File Exists");
  EXPECT_EQ(ui.questions[0].icon, Icon::Exclamation);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.statusVisible);
  EXPECT_TRUE(ui.closeButtonVisible);
  EXPECT_EQ(ui.textListRefreshes, 1);
  EXPECT_EQ(outcome.completed, 1u);
  EXPECT_EQ(outcome.skipped, 1u);
  // A No covers the pair as a whole: the existing text file keeps its content, and the missing
  // skeleton isn't created either.
  EXPECT_EQ(readFile(dir.file("site-trans1.txt")), "keep me");
  EXPECT_FALSE(std::filesystem::exists(dir.file("site-trans2.txt")));
}

TEST(ExtractSelection, NothingSelectedAsksForAFile) {
  TempDir dir;
  RecordingInterface ui;
  // Set beforehand so that the check below proves the command hides the status; a flag that was
  // false all along would prove nothing.
  ui.statusVisible = true;
  CommandOutcome outcome = run(dir, entries({{"plan.dxf", false}}), ui);
  EXPECT_EQ(ui.log, "Extracting Text From File:\r\n");
  EXPECT_FALSE(ui.statusVisible);
  EXPECT_TRUE(ui.closeButtonVisible);
  EXPECT_EQ(ui.textListRefreshes, 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Please select at least one file from the left-hand file list.");
  EXPECT_EQ(ui.messages[0].title, "");
  EXPECT_TRUE(outcome.nothingSelected);
}

struct OverwriteCase {
  std::string name;
  std::vector<std::string> existing;  // target files present before the run
  std::vector<Answer> answers;
  std::size_t questions;
  std::vector<bool> extracted;  // per drawing a, b, c
};

// The last answer stays in force for later drawings without targets. In the third case a is
// refused, b is skipped without a question although none of its targets exist, and c asks again
// because its skeleton exists; Yes then lets it through, which makes two questions and {false,
// false, true}.
TEST(ExtractSelection, OverwriteAnswerCarriesToLaterDrawings) {
  const OverwriteCase cases[] = {
      {"only the skeleton exists", {"a-trans2.txt"}, {Answer::Yes}, 1, {true, true, true}},
      {"No cancels later drawings without targets",
       {"a-trans1.txt"},
       {Answer::No},
       1,
       {false, false, false}},
      {"a later existing target asks again",
       {"a-trans1.txt", "c-trans2.txt"},
       {Answer::No, Answer::Yes},
       2,
       {false, false, true}},
      {"Yes: later drawings need no question",
       {"a-trans1.txt"},
       {Answer::Yes},
       1,
       {true, true, true}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    for (const char* name : {"a.dxf", "b.dxf", "c.dxf"})
      writeFile(dir.file(name), drawingWithTexts(2));
    for (const auto& name : c.existing) writeFile(dir.file(name), "old");
    RecordingInterface ui;
    ui.answers = c.answers;
    run(dir, entries({{"a.dxf", true}, {"b.dxf", true}, {"c.dxf", true}}), ui);
    EXPECT_EQ(ui.questions.size(), c.questions) << c.name;
    const char* bases[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
      std::string text = dir.file(std::string(bases[i]) + "-trans1.txt");
      std::string skeleton = dir.file(std::string(bases[i]) + "-trans2.txt");
      // Both halves have to exist and be new. After a No for drawing a, its text file still reads
      // "old" and its skeleton is missing, so it counts as not extracted.
      bool written = std::filesystem::exists(skeleton) && readFile(skeleton) != "old" &&
                     std::filesystem::exists(text) && readFile(text) != "old";
      EXPECT_EQ(written, c.extracted[i]) << c.name << " drawing " << bases[i];
    }
  }
}

// The target name comes from cutting four characters, not from finding an extension: "drawing" has
// seven, so "dra" is left.
TEST(ExtractSelection, TargetsDropTheLastFourCharactersWhateverTheyAre) {
  TempDir dir;
  writeFile(dir.file("drawing"), drawingWithTexts(1));
  RecordingInterface ui;
  run(dir, entries({{"drawing", true}}), ui);
  EXPECT_TRUE(std::filesystem::exists(dir.file("dra-trans1.txt")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("dra-trans2.txt")));
}

TEST(ExtractSelection, PairsAreByteIdenticalAcrossRuns) {
  TempDir dir;
  // The byte E9 is é in windows-1252, so a character beyond ASCII goes through the conversion to
  // UTF-16. The space after it also ends the hex escape in the literal.
  writeFile(dir.file("plan.dxf"), drawingWithTexts(12, "Caf\xE9 "));
  RecordingInterface ui;
  run(dir, entries({{"plan.dxf", true}}), ui);
  std::string text = readFile(dir.file("plan-trans1.txt"));
  std::string skeleton = readFile(dir.file("plan-trans2.txt"));
  run(dir, entries({{"plan.dxf", true}}), ui);
  EXPECT_EQ(readFile(dir.file("plan-trans1.txt")), text);
  EXPECT_EQ(readFile(dir.file("plan-trans2.txt")), skeleton);
  EXPECT_EQ(filesIn(dir), 3u);
}

TEST(ExtractSelection, EmptyDrawingGivesFilesWithOnlyTheByteOrderMark) {
  TempDir dir;
  writeFile(dir.file("empty.dxf"), "");
  RecordingInterface ui;
  CommandOutcome outcome = run(dir, entries({{"empty.dxf", true}}), ui);
  EXPECT_EQ(readFile(dir.file("empty-trans1.txt")), "\xFF\xFE");
  EXPECT_EQ(readFile(dir.file("empty-trans2.txt")), "\xFF\xFE");
  // No EOF line either: a warning, and the pair all the same.
  EXPECT_EQ(outcome.cutShort, 1u);
  EXPECT_EQ(outcome.completed, 1u);
}

TEST(ExtractSelection, ADrawingCutShortIsExtractedWithAWarning) {
  TempDir dir;
  std::string whole = drawingWithTexts(2);
  // Cuts right after the 6 characters of "Text 2", so the last value lacks even its line end, yet
  // it must still come out as a full segment.
  writeFile(dir.file("cut.dxf"), whole.substr(0, whole.find("Text 2") + 6));
  writeFile(dir.file("whole.dxf"), whole);
  RecordingInterface ui;
  CommandOutcome outcome = run(dir, entries({{"cut.dxf", true}, {"whole.dxf", true}}), ui);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            dir.file("cut.dxf") + ": ends before its EOF line: the drawing may be cut short");
  EXPECT_EQ(ui.messages[0].icon, Icon::Exclamation);
  // cutShort is counted on top of completed, not instead of it: both drawings are completed, and
  // one of them is also cut short.
  EXPECT_EQ(outcome.cutShort, 1u);
  EXPECT_EQ(outcome.completed, 2u);
  EXPECT_EQ(testing::fromUtf16le(readFile(dir.file("cut-trans1.txt"))),
            "##000001##\r\nText 1\r\n##000002##\r\nText 2\r\n");
}

// A text file may hold a translation that extraction can't bring back, so its presence makes No
// the default. A skeleton alone can be made again from the drawing, so there Yes is the default.
TEST(ExtractSelection, KeepingAnExistingTextFileIsTheDefaultAnswer) {
  struct DefaultCase {
    const char* what;
    std::vector<const char*> existing;
    Answer defaultAnswer;
  };
  const DefaultCase cases[] = {
      {"the text file, maybe translated", {"plan-trans1.txt"}, Answer::No},
      {"both files", {"plan-trans1.txt", "plan-trans2.txt"}, Answer::No},
      {"only the skeleton", {"plan-trans2.txt"}, Answer::Yes},
  };
  for (const DefaultCase& c : cases) {
    TempDir dir;
    writeFile(dir.file("plan.dxf"), drawingWithTexts(1));
    for (const char* name : c.existing) writeFile(dir.file(name), "earlier");
    RecordingInterface ui;
    run(dir, entries({{"plan.dxf", true}}), ui);
    ASSERT_EQ(ui.defaults.size(), 1u) << c.what;
    EXPECT_EQ(ui.defaults[0], c.defaultAnswer) << c.what;
  }
}

TEST(ExtractSelection, PairsGoIntoTheOutputFolder) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("out"));
  writeFile(dir.file("plan.dxf"), drawingWithTexts(1));
  RecordingInterface ui;
  ExtractSettings settings;
  settings.outputFolder = dir.file("out");
  extractSelection(dir.path().string(), entries({{"plan.dxf", true}}), {}, CodePage::windows1252(),
                   ui, settings);
  EXPECT_TRUE(std::filesystem::exists(dir.file("out/plan-trans1.txt")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("out/plan-trans2.txt")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("plan-trans1.txt")));
}

// causeFragment is searched for inside the message, so the wording around it may change. A line of
// 0 means that no line number is checked.
struct FailureCase {
  std::string name;
  std::string badDrawing;
  std::string causeFragment;
  std::uint64_t line;
};

// b.dxf fails between two good drawings. The pair of a, finished before, stays; the earlier pair
// of b keeps its content, because a failed drawing must not replace it; c isn't reached and gets
// no files.
TEST(ExtractSelection, FailureStopsTheRunAndKeepsEarlierFiles) {
  std::string dwg = "AC1032\0\0\0\0\0\x00\x01garbage";
  // Line numbers count from 1, with group code and value on a line each: AC2.10 is the fourth line
  // of its drawing, and the $ACADVER with nothing after it is the second. The binary DXF signature
  // is built with an explicit length of 22 so that its closing NUL is kept.
  const FailureCase cases[] = {
      {"malformed escape", drawingWithTexts(3, "bad \\U+12 "), "malformed Unicode escape", 0},
      {"version that is no number", "  9\r\n$ACADVER\r\n  1\r\nAC2.10\r\n", "AC2.10", 4},
      {"ends after $ACADVER", "  9\r\n$ACADVER\r\n", "ends right after", 2},
      {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1A\0", 22) + "rest", "binary DXF", 0},
      {"DWG", dwg, "DWG", 0},
      {"UTF-16",
       "\xFF\xFE \0 \0"
       "0\0",
       "UTF-16", 0},
  };
  for (const auto& c : cases) {
    TempDir dir;
    writeFile(dir.file("a.dxf"), drawingWithTexts(1));
    writeFile(dir.file("b.dxf"), c.badDrawing);
    writeFile(dir.file("b-trans1.txt"), "earlier pair");
    writeFile(dir.file("b-trans2.txt"), "earlier skeleton");
    writeFile(dir.file("c.dxf"), drawingWithTexts(1));
    RecordingInterface ui;
    CommandOutcome outcome =
        run(dir, entries({{"a.dxf", true}, {"b.dxf", true}, {"c.dxf", true}}), ui);
    EXPECT_TRUE(outcome.failed) << c.name;
    ASSERT_EQ(ui.messages.size(), 1u) << c.name;
    const std::string& text = ui.messages[0].text;
    EXPECT_EQ(text.substr(0, kFailureText.size() + 2), kFailureText + "\r\n") << c.name;
    EXPECT_NE(text.find(dir.file("b.dxf")), std::string::npos) << c.name << ": " << text;
    EXPECT_NE(text.find(c.causeFragment), std::string::npos) << c.name << ": " << text;
    if (c.line) {
      EXPECT_NE(text.find("line " + std::to_string(c.line)), std::string::npos) << text;
    }
    // A failure leaves before the closing steps of a normal run, so there is neither a close
    // button nor a refreshed list.
    EXPECT_FALSE(ui.statusVisible) << c.name;
    EXPECT_FALSE(ui.closeButtonVisible) << c.name;
    EXPECT_EQ(ui.textListRefreshes, 0) << c.name;
    EXPECT_TRUE(std::filesystem::exists(dir.file("a-trans2.txt"))) << c.name;
    EXPECT_EQ(readFile(dir.file("b-trans1.txt")), "earlier pair") << c.name;
    EXPECT_EQ(readFile(dir.file("b-trans2.txt")), "earlier skeleton") << c.name;
    EXPECT_FALSE(std::filesystem::exists(dir.file("c-trans1.txt"))) << c.name;
    testing::expectNoTemporaries(dir);
  }
}

TEST(ExtractSelection, MoreSegmentsThanIdentifiersCanNumberFail) {
  TempDir dir;
  std::string drawing;
  drawing.reserve(17'000'020);
  for (int i = 0; i < 1'000'000; ++i) drawing += "AcDbText\r\n  1\r\nx\r\n";
  writeFile(dir.file("huge.dxf"), drawing);
  RecordingInterface ui;
  CommandOutcome outcome = run(dir, entries({{"huge.dxf", true}}), ui);
  EXPECT_TRUE(outcome.failed);
  EXPECT_NE(outcome.failureCause.find("999,999"), std::string::npos) << outcome.failureCause;
  EXPECT_NE(outcome.failureCause.find("line 3000000"), std::string::npos) << outcome.failureCause;
  // Just the drawing is left: the segments that could be numbered must not end up in a partial
  // pair.
  EXPECT_EQ(filesIn(dir), 1u);
}

}  // namespace
}  // namespace lexdraft
