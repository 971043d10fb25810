// The Count Words command as the windows see it: the status log, the status window, messages.
#include "commands/count_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::corpusFile;
using testing::crlfLines;
using testing::RecordingInterface;
using testing::TempDir;
using testing::writeFile;

// The line that follows each count of a drawing after AC1018.
const std::string kUtf8Line = "Code page: UTF-8 (drawings after AC1018)\r\n";

// A drawing with one TEXT object per value.
std::string drawingWithTexts(const std::vector<std::string>& values, const char* ver = "AC1021") {
  std::vector<std::string> lines = {"  0",      "SECTION", "  2", "HEADER",  "  9",
                                    "$ACADVER", "  1",     ver,   "  0",     "ENDSEC",
                                    "  0",      "SECTION", "  2", "ENTITIES"};
  for (const std::string& value : values) {
    for (const char* line : {"  0", "TEXT", "100", "AcDbEntity", "100", "AcDbText", "  1"})
      lines.push_back(line);
    lines.push_back(value);
  }
  for (const char* line : {"  0", "ENDSEC", "  0", "EOF"}) lines.push_back(line);
  return crlfLines(lines);
}

// Passes windows-1252 as a given code page, so older drawings log it as "(given)". Failures stop
// the run, as no settings are passed.
CountResult runCount(const std::string& folder, const std::vector<FileEntry>& entries,
                     RecordingInterface& ui, const Options& options = {}) {
  return countSelection(folder, entries, options, CodePage::windows1252(), ",", ui);
}

TEST(CountSelection, LogsEachDrawingAndTheTotal) {
  TempDir dir;
  writeFile(dir.file("a.dxf"), drawingWithTexts({"Hello world", "Third"}));
  // The \P is a paragraph break in the drawing's text and parts two words: "One", "two" and "x"
  // make 3.
  writeFile(dir.file("b.dxf"), drawingWithTexts({"One\\Ptwo", "x"}, "AC1015"));
  writeFile(dir.file("c.dxf"), drawingWithTexts({"not chosen"}));
  RecordingInterface ui;
  // The unchosen c.dxf stands between the two others, to show that it leaves no trace in the log
  // and that the order of the entries is kept.
  CountResult result =
      runCount(dir.path().string(), {{"a.dxf", true}, {"c.dxf", false}, {"b.dxf", true}}, ui);
  // Each count's line is followed by the one naming the code page of the drawing's text.
  EXPECT_EQ(ui.log, "Counting Words Within Text From Files:\r\n" + dir.file("a.dxf") +
                        "   -   Word count: 3\r\nCode page: UTF-8 (drawings after AC1018)\r\n" +
                        dir.file("b.dxf") +
                        "   -   Word count: 3\r\nCode page: windows-1252 (given)\r\n"
                        "Total Word count: 6\r\n");
  EXPECT_TRUE(ui.statusVisible);
  EXPECT_TRUE(ui.closeButtonVisible);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(result.outcome.failed);
  EXPECT_EQ(result.outcome.completed, 2u);
  ASSERT_EQ(result.drawings.size(), 2u);
  // Index 1 is b.dxf, because an unchosen entry takes no place in the results.
  EXPECT_EQ(result.drawings[1].path, dir.file("b.dxf"));
  EXPECT_EQ(result.drawings[1].words, 3u);
  EXPECT_EQ(result.totalWords, 6u);
}

TEST(CountSelection, ProgressDotsFollowThePath) {
  TempDir dir;
  // 25 segments: two dots.
  writeFile(dir.file("plan.dxf"), drawingWithTexts(std::vector<std::string>(25, "word")));
  RecordingInterface ui;
  // The empty folder means that the entry's name is already a full path.
  runCount("", {{dir.file("plan.dxf"), true}}, ui);
  EXPECT_EQ(ui.log, "Counting Words Within Text From Files:\r\n" + dir.file("plan.dxf") +
                        "..   -   Word count: 25\r\nCode page: UTF-8 (drawings after AC1018)\r\n"
                        "Total Word count: 25\r\n");
  // One repaint for each of the two dots, so progress shows while the drawing is still being
  // counted.
  EXPECT_EQ(ui.repaints, 2);
}

TEST(CountSelection, LargeCountsAreShownInFull) {
  TempDir dir;
  std::string many;
  // 40,000 words in a single value are more than a signed 16-bit number can hold (32,767).
  for (int i = 0; i < 40'000; ++i) many += "w ";
  writeFile(dir.file("big.dxf"), drawingWithTexts({many}));
  writeFile(dir.file("two.dxf"), drawingWithTexts({"a b"}));
  RecordingInterface ui;
  CountResult result =
      countSelection("", {{dir.file("big.dxf"), true}, {dir.file("two.dxf"), true}}, {},
                     CodePage::windows1252(), ".", ui);
  // The separator passed above is a point, so it must appear in the drawing's line and in the
  // total: 40,000 + 2 = 40.002.
  EXPECT_NE(ui.log.find("big.dxf   -   Word count: 40.000\r\n"), std::string::npos) << ui.log;
  EXPECT_NE(ui.log.find("Total Word count: 40.002\r\n"), std::string::npos) << ui.log;
  EXPECT_EQ(result.totalWords, 40'002u);
}

// An unchosen entry is not opened, so the folder need not exist. The log still gets its heading
// and a total of zero, and the outcome is nothingSelected rather than failed.
TEST(CountSelection, NothingChosen) {
  RecordingInterface ui;
  CountResult result = runCount("/nowhere", {{"a.dxf", false}}, ui);
  EXPECT_EQ(ui.log, "Counting Words Within Text From Files:\r\nTotal Word count: 0\r\n");
  // The status window must not stay open behind the message.
  EXPECT_FALSE(ui.statusVisible);
  EXPECT_TRUE(ui.closeButtonVisible);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Please select at least one file from the left-hand file list.");
  EXPECT_EQ(ui.messages[0].title, "");
  EXPECT_EQ(ui.messages[0].icon, Icon::None);
  EXPECT_TRUE(result.outcome.nothingSelected);
  EXPECT_FALSE(result.outcome.failed);
}

TEST(CountSelection, MissingDrawingFailsNamingIt) {
  TempDir dir;
  RecordingInterface ui;
  CountResult result = runCount("", {{dir.file("gone.dxf"), true}}, ui);
  EXPECT_TRUE(result.outcome.failed);
  EXPECT_EQ(result.outcome.failureCause,
            dir.file("gone.dxf") + ": cannot open the file: No such file or directory");
  // The attempt to open a missing drawing must not create an empty file.
  EXPECT_FALSE(std::filesystem::exists(dir.file("gone.dxf")));
}

TEST(CountSelection, GoingOnAfterAFailureCountsTheOthers) {
  TempDir dir;
  writeFile(dir.file("good.dxf"), drawingWithTexts({"fine words"}));
  // 22 bytes: 18 for the name, two for the line end, then 1A and a zero. The length is given
  // because the closing zero would otherwise be lost. This is the mark that opens a binary DXF
  // file.
  writeFile(dir.file("binary.dxf"), std::string("AutoCAD Binary DXF\r\n\x1A\0", 22));
  RecordingInterface ui;
  CountSettings settings;
  // The failing drawing comes first in the list, so counting good.dxf proves that the run went on.
  settings.afterFailure = AfterFailure::GoOn;
  CountResult result =
      countSelection("", {{dir.file("binary.dxf"), true}, {dir.file("good.dxf"), true}}, {},
                     CodePage::windows1252(), ",", ui, settings);
  EXPECT_EQ(ui.log, "Counting Words Within Text From Files:\r\n" + dir.file("binary.dxf") +
                        "   -   Not counted\r\n" + dir.file("good.dxf") +
                        "   -   Word count: 2\r\n" + kUtf8Line + "Total Word count: 2\r\n");
  // Failed drawings go into outcome.failures and counted ones into drawings, so each list has one
  // entry here and the total covers only good.dxf.
  ASSERT_EQ(result.outcome.failures.size(), 1u);
  EXPECT_EQ(result.outcome.failures[0].path, dir.file("binary.dxf"));
  ASSERT_EQ(result.drawings.size(), 1u);
  EXPECT_EQ(result.totalWords, 2u);
}

TEST(CountSelection, AlignedLinesPadEachPathToTheLongest) {
  TempDir dir;
  writeFile(dir.file("a.dxf"), drawingWithTexts({"one"}));
  // The name has 12 characters but 14 bytes in UTF-8. Padding by bytes would put 9 spaces after
  // "a.dxf" instead of 7.
  writeFile(dir.file("\xC3\xA9t\xC3\xA9-plan.dxf"), drawingWithTexts({"two words"}));
  RecordingInterface ui;
  CountSettings settings;
  settings.alignLines = true;
  countSelection(dir.path().string(), {{"a.dxf", true}, {"\xC3\xA9t\xC3\xA9-plan.dxf", true}}, {},
                 CodePage::windows1252(), ",", ui, settings);
  // Characters, not bytes: "été-plan.dxf" is seven longer than "a.dxf".
  EXPECT_EQ(ui.log, "Counting Words Within Text From Files:\r\n" + dir.file("a.dxf") +
                        std::string(7, ' ') + "   -   Word count: 1\r\n" + kUtf8Line +
                        dir.file("\xC3\xA9t\xC3\xA9-plan.dxf") + "   -   Word count: 2\r\n" +
                        kUtf8Line + "Total Word count: 3\r\n");
}

TEST(CountSelection, ADrawingCutShortIsCountedWithAWarning) {
  TempDir dir;
  std::string whole = drawingWithTexts({"three more words"});
  // Cuts before the last ENDSEC, so the section end and the EOF line are gone while the TEXT
  // object is still whole.
  writeFile(dir.file("cut.dxf"), whole.substr(0, whole.rfind("ENDSEC")));
  RecordingInterface ui;
  CountResult result = runCount("", {{dir.file("cut.dxf"), true}}, ui);
  EXPECT_EQ(result.totalWords, 3u);
  // A cut drawing is counted and reported: its three words are in the total, and one message warns
  // the user.
  EXPECT_EQ(result.outcome.cutShort, 1u);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            dir.file("cut.dxf") + ": ends before its EOF line: the drawing may be cut short");
}

TEST(CountSelection, DrawingThatCannotBeCountedStopsTheCommand) {
  TempDir dir;
  writeFile(dir.file("good.dxf"), drawingWithTexts({"fine words"}));
  writeFile(dir.file("after.dxf"), drawingWithTexts({"never counted"}));
  // Well-formed as a DXF file, but its version value has no number after "AC".
  writeFile(dir.file("version.dxf"), drawingWithTexts({"x"}, "ACxyz"));
  // The zeros after the version need the explicit length: 6 letters and 6 zeros make 12.
  writeFile(dir.file("drawing.dwg"), std::string("AC1032\0\0\0\0\0\0", 12) + "binary");
  // The 22-byte mark of a binary DXF file followed by the start of a section, 41 bytes with all
  // zeros included.
  writeFile(dir.file("binary.dxf"),
            std::string("AutoCAD Binary DXF\r\n\x1A\0\0\0SECTION\0\x02\0HEADER\0", 41));
  writeFile(dir.file("utf16.dxf"), testing::utf16le(drawingWithTexts({"wide"})));
  // A folder with a drawing's name exists but cannot be read as a file.
  std::filesystem::create_directory(dir.file("folder.dxf"));
  // The cause is only a part of the message, so the test does not depend on its full wording.
  const struct {
    std::string path;
    std::string cause;
  } cases[] = {
      {dir.file("binary.dxf"), "binary DXF"},
      {dir.file("utf16.dxf"), "UTF-16"},
      {dir.file("drawing.dwg"), "DWG"},
      {dir.file("version.dxf"), "line 8: the $ACADVER value \"ACxyz\" is not a version number"},
      {dir.file("folder.dxf"), "cannot open the file"},
  };
  // Each bad drawing stands between two good ones: the first must be counted, the last must not be
  // reached.
  for (const auto& c : cases) {
    RecordingInterface ui;
    CountResult result = runCount(
        "", {{dir.file("good.dxf"), true}, {c.path, true}, {dir.file("after.dxf"), true}}, ui);
    EXPECT_TRUE(result.outcome.failed) << c.path;
    EXPECT_FALSE(ui.statusVisible) << c.path;
    ASSERT_EQ(ui.messages.size(), 1u) << c.path;
    const std::string& text = ui.messages[0].text;
    // The message opens with what happened and goes straight on to the path, so the user knows
    // which drawing to look at.
    EXPECT_TRUE(text.starts_with("The word count stopped at a drawing that cannot be counted.\r\n" +
                                 c.path))
        << text;
    EXPECT_NE(text.find(c.cause), std::string::npos) << text;
    ASSERT_EQ(result.drawings.size(), 1u) << c.path;  // the good one, counted before
    EXPECT_EQ(ui.log.find("after.dxf"), std::string::npos) << ui.log;
    // No total is logged after a stop, as it would pass for the count of the whole selection.
    EXPECT_EQ(ui.log.find("Total Word count"), std::string::npos) << ui.log;
  }
}

TEST(CountSelection, OldDrawingsAreDecodedAsAnsi) {
  TempDir dir;
  // In AC1015 the byte E9 is "\u00E9", a letter; read as UTF-8 it would be U+FFFD, a separator.
  writeFile(dir.file("old.dxf"), drawingWithTexts({"caf\xE9 na\xEFve"}, "AC1015"));
  writeFile(dir.file("new.dxf"), drawingWithTexts({"caf\xC3\xA9 na\xC3\xAFve"}, "AC1032"));
  // The bytes of old.dxf under a version read as UTF-8. E9 and EF are not valid there, so each
  // turns into a separator and "na\xEFve" falls into two words.
  writeFile(dir.file("wrong.dxf"), drawingWithTexts({"caf\xE9 na\xEFve"}, "AC1032"));
  RecordingInterface ui;
  CountResult result = runCount(
      "", {{dir.file("old.dxf"), true}, {dir.file("new.dxf"), true}, {dir.file("wrong.dxf"), true}},
      ui);
  ASSERT_EQ(result.drawings.size(), 3u);
  EXPECT_EQ(result.drawings[0].words, 2u);
  EXPECT_EQ(result.drawings[1].words, 2u);
  EXPECT_EQ(result.drawings[2].words, 3u);  // caf, na, ve
}

// The count takes what extraction offers, the leader option included.
TEST(CountSelection, CountsWhatExtractionOffers) {
  TempDir dir;
  // There are no sections and no version here, and the objects are still found. The MTEXT chunks
  // in groups 3 and 1 are joined before counting, so "ro" and "om" make one word. The formatting
  // code \pxqc; is not counted, which leaves "Title of the room" and "Second": 5 words.
  writeFile(dir.file("plan.dxf"),
            crlfLines({"  0", "MULTILEADER", "100", "AcDbEntity", "100", "AcDbMLeader", "304",
                       "Leader note", "  0", "MTEXT", "100", "AcDbEntity", "100", "AcDbMText",
                       "  3", "Title of the ro", "  1", "om\\P\\pxqc;Second"}));
  const struct {
    int leader;
    std::uint64_t words;
  } cases[] = {{1, 2 + 5}, {0, 5}, {2, 5}};
  for (const auto& c : cases) {
    Options options;
    options.leader = c.leader;
    RecordingInterface ui;
    CountResult result = runCount("", {{dir.file("plan.dxf"), true}}, ui, options);
    EXPECT_EQ(result.totalWords, c.words) << "leader " << c.leader;
  }
}

// Every corpus drawing is counted or refused with a message that names it; none brings the
// command down.
TEST(CountSelection, WholeCorpus) {
  if (!testing::corpusAvailable()) GTEST_SKIP() << "no corpus";
  std::size_t counted = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(corpusFile(""))) {
    // Unlike the analysis test, this one takes the files of the "bad" folder too, since a refusal
    // is an accepted result.
    if (entry.path().extension() != ".dxf") continue;
    std::string path = entry.path().string();
    // A new interface for each drawing, so the single message checked below belongs to this one.
    RecordingInterface ui;
    CountResult result = runCount("", {{path, true}}, ui);
    if (result.outcome.failed) {
      ASSERT_EQ(ui.messages.size(), 1u) << path;
      EXPECT_NE(ui.messages[0].text.find(path), std::string::npos) << ui.messages[0].text;
    } else {
      ++counted;
      // The total must be the last line of the log and agree with the result returned.
      EXPECT_TRUE(
          ui.log.ends_with("Total Word count: " + formatCount(result.totalWords, ",") + "\r\n"));
    }
  }
  // Guards against a loop that finds few drawings, or refuses most of them, and still passes.
  EXPECT_GT(counted, 100u);
  // The binary file of bad/ is refused, the truncated one is counted as far as it goes.
  RecordingInterface ui;
  EXPECT_TRUE(runCount("", {{corpusFile("bad/binary_r2000.dxf"), true}}, ui).outcome.failed);
  EXPECT_FALSE(runCount("", {{corpusFile("bad/truncated_supported_entities.dxf"), true}}, ui)
                   .outcome.failed);
}

// Groups are formed from the right, so the first may have one to three digits and no separator
// stands before it. The cases run from 0 to the largest 64-bit value.
TEST(FormatCount, GroupsOfThreeDigits) {
  const struct {
    std::uint64_t n;
    // A string rather than a character, because a separator can take several bytes: E2 80 AF is
    // the narrow no-break space in UTF-8. The expected text for that case is split into two
    // literals, or the digits after \xAF would be read as part of the escape.
    const char* separator;
    const char* shown;
  } cases[] = {
      {0, ",", "0"},
      {999, ",", "999"},
      {1000, ",", "1,000"},
      {32'767, ",", "32,767"},
      {40'000, ",", "40,000"},
      {1'234'567, ".", "1.234.567"},
      {100'000, "\xE2\x80\xAF",
       "100\xE2\x80\xAF"
       "000"},
      {18'446'744'073'709'551'615u, ",", "18,446,744,073,709,551,615"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatCount(c.n, c.separator), c.shown) << c.n;
}

}  // namespace
}  // namespace lexdraft
