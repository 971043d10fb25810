/*
 * Runs reconstructSelection over pairs of small files in a temporary folder and checks the
 * drawings, the log, the messages and the counts that come out. A pair is a translated text file,
 * NAME-trans1.txt, and a skeleton, NAME-trans2.txt, whose identifiers are replaced by the text
 * under the same identifier. The merged lines are kept as NAME-trans.bak and, after a second pass
 * over MTEXT values, become NAME-trans.dxf. Most tests write pairs with writePair, start the
 * command through run and read the result from a recording interface. Each test has its own
 * folder, so no state passes between them.
 */
#include "commands/rebuild_command.h"
#include "commands/pair_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engines/resplit.h"
#include "foundations/output_file.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

namespace fs = std::filesystem;
using testing::crlfLines;
using testing::RecordingInterface;
using testing::TempDir;
using testing::utf16le;

// The opening line of the message for a failure that stops the run; a line break and the actual
// cause follow it.
const std::string kFailure =
    "The target file is already open by another application. Please close it and try again.";
const std::string kUseWith = " - Use this with AutoCAD or Compatible Software to finalize editing";

// A drawing of one MTEXT whose value holds two segments.
const std::vector<std::string> kSkeleton = {
    "  0", "MTEXT", "100", "AcDbMText", "  1", "{\\fArial;##000001##}\\P##000002##", "  0", "EOF"};
// Identifier lines alternate with their translations. Merged into the skeleton above, they give
// the value {\fArial;Hola}\PMundo.
const std::vector<std::string> kText = {"##000001##", "Hola", "##000002##", "Mundo"};

// Writes both files as UTF-16 with CRLF line ends. The skeleton is passed before the text,
// although it goes into the file numbered 2.
void writePair(const TempDir& dir, const std::string& base,
               const std::vector<std::string>& skeleton, const std::vector<std::string>& text) {
  testing::writeFile(dir.file(base + "-trans1.txt"), utf16le(crlfLines(text)));
  testing::writeFile(dir.file(base + "-trans2.txt"), utf16le(crlfLines(skeleton)));
}

// The line naming the code page, as the tests give it.
const std::string kGivenCodePage = "Code page: windows-1252 (given)\r\n";

// The log lines that open each pair: text file, skeleton, then the target with its note. They are
// the same for a pair that is later skipped.
std::string pairLog(const TempDir& dir, const std::string& base) {
  return dir.file(base + "-trans1.txt") + "\r\n" + dir.file(base + "-trans2.txt") +
         "\r\nTarget file:\r\n" + dir.file(base + "-trans.dxf") + kUseWith + "\r\n";
}

std::vector<FileEntry> chosen(std::initializer_list<const char*> names) {
  std::vector<FileEntry> entries;
  for (const char* name : names) entries.push_back(FileEntry{name, true});
  return entries;
}

// True when an output file is still under its temporary name, which neither a finished nor a
// failed run may leave behind.
bool hasTemporaries(const TempDir& dir) {
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (isTemporaryOutputName(entry.path().filename().string())) return true;
  return false;
}

// Leaves out the settings, so the defaults apply: files are written, and the first failure stops
// the run. Tests that need other settings call reconstructSelection themselves.
CommandOutcome run(const TempDir& dir, const std::vector<FileEntry>& entries, UserInterface& ui,
                   const Options& options = {}) {
  return reconstructSelection(dir.path().string(), entries, options, CodePage::windows1252(), ui);
}

TEST(RebuildCommand, ReconstructsOnePairAndLogsIt) {
  TempDir dir;
  writePair(dir, "plan", kSkeleton, kText);
  writePair(dir, "other", kSkeleton, kText);
  RecordingInterface ui;
  // The second pair is complete but unchecked, so a drawing made from it would show that the check
  // mark was ignored.
  CommandOutcome outcome = run(dir, {{"plan-trans1.txt", true}, {"other-trans1.txt", false}}, ui);

  EXPECT_EQ(ui.log, "Joining DXF From Files:\r\n" + pairLog(dir, "plan") + kGivenCodePage +
                        "DXF File successfully created!\r\n\r\n");
  const std::string drawing = crlfLines(
      {"  0", "MTEXT", "100", "AcDbMText", "  1", "{\\fArial;Hola}\\PMundo", "  0", "EOF"});
  // The value is short, so the second pass changes nothing and the target equals the kept
  // intermediate drawing byte for byte.
  EXPECT_EQ(testing::readFile(dir.file("plan-trans.dxf")), drawing);
  EXPECT_EQ(testing::readFile(dir.file("plan-trans.bak")), drawing);  // kept beside the target
  EXPECT_FALSE(fs::exists(dir.file("other-trans.dxf")));
  EXPECT_TRUE(ui.statusVisible);
  EXPECT_TRUE(ui.closeButtonVisible);
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_GE(ui.repaints, 1);
  EXPECT_EQ(outcome.completed, 1u);
  EXPECT_FALSE(outcome.failed);
  EXPECT_FALSE(hasTemporaries(dir));
}

// The heading is logged before the selection is found to be empty, and the close button still
// appears. The outcome has its own flag for this case.
TEST(RebuildCommand, NothingChosen) {
  TempDir dir;
  writePair(dir, "plan", kSkeleton, kText);
  RecordingInterface ui;
  CommandOutcome outcome = run(dir, {{"plan-trans1.txt", false}}, ui);
  EXPECT_EQ(ui.log, "Joining DXF From Files:\r\n");
  EXPECT_FALSE(ui.statusVisible);
  EXPECT_TRUE(ui.closeButtonVisible);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Please select at least one file from the right-hand file list.");
  EXPECT_TRUE(outcome.nothingSelected);
}

TEST(RebuildCommand, OverwriteAnswerCarriesOverToTheNextPairs) {
  TempDir dir;
  for (const char* base : {"a", "b", "c"}) writePair(dir, base, kSkeleton, kText);
  testing::writeFile(dir.file("a-trans.dxf"), "old a");
  testing::writeFile(dir.file("c-trans.dxf"), "old c");
  testing::writeFile(dir.file("c-trans.bak"), "old bak");
  RecordingInterface ui;
  // The answers go to questions, not to pairs: No is for a, Yes is for c, and b takes none.
  ui.answers = {Answer::No, Answer::Yes};
  CommandOutcome outcome = run(dir, chosen({"a-trans1.txt", "b-trans1.txt", "c-trans1.txt"}), ui);

  // A canceled pair has no code page line; in the expected log that line stands only before a
  // drawing that was written.
  const std::string canceled = "Action canceled - File was not overwritten.\r\n\r\n";
  EXPECT_EQ(ui.log, "Joining DXF From Files:\r\n" + pairLog(dir, "a") + canceled +
                        pairLog(dir, "b") + canceled + pairLog(dir, "c") + kGivenCodePage +
                        "DXF File successfully created!\r\n\r\n");
  ASSERT_EQ(ui.questions.size(), 2u);  // b's target did not exist: no question, still No
  EXPECT_EQ(ui.questions[0].text,
            "WARNING: Target file already exists!\r\nDo you want to overwrite it?");
  EXPECT_EQ(ui.questions[0].title, "Warning - File Exists");
  EXPECT_EQ(ui.questions[0].icon, Icon::Exclamation);
  EXPECT_EQ(testing::readFile(dir.file("a-trans.dxf")), "old a");
  EXPECT_FALSE(fs::exists(dir.file("b-trans.dxf")));
  EXPECT_FALSE(fs::exists(dir.file("b-trans.bak")));
  EXPECT_NE(testing::readFile(dir.file("c-trans.dxf")), "old c");
  EXPECT_NE(testing::readFile(dir.file("c-trans.bak")), "old bak");  // replaced without a question
  EXPECT_EQ(outcome.skipped, 2u);
  EXPECT_EQ(outcome.completed, 1u);
}

// The cut is always five characters: "1.txt" from plan-trans1.txt, ".text" from notes.text. It
// must count characters rather than bytes, or the third name would be cut in half and leave five
// stray bytes.
TEST(RebuildCommand, NamesCutFiveCharactersWhateverTheyAre) {
  struct NameCase {
    std::string textFile, base, skeleton;
  };
  const NameCase cases[] = {
      {"/w/plan-trans1.txt", "/w/plan-trans", "/w/plan-trans2.txt"},
      {"/w/notes.text", "/w/notes", "/w/notes2.txt"},
      {"/w/\xD0\xBF\xD0\xBB\xD0\xB0\xD0\xBD\xD1\x8B", "/w/",
       "/w/2.txt"},  // five characters, ten bytes
  };
  for (const NameCase& c : cases) {
    PairNames names = pairNamesFor(c.textFile);
    EXPECT_EQ(names.pairBase, c.base) << c.textFile;
    EXPECT_EQ(names.skeletonFile, c.skeleton) << c.textFile;
    EXPECT_EQ(names.intermediateDrawing, c.base + ".bak") << c.textFile;
    EXPECT_EQ(names.targetDrawing, c.base + ".dxf") << c.textFile;
  }
  // A skeleton named elsewhere takes the drawings along (joined to its folder with the system's
  // separator); a drawing named takes its .bak.
  PairNames elsewhere = pairNamesFor("/cat/target/plan-trans1.txt", "/w/plan-trans2.txt");
  // Both files here are called plan-trans, so the folder /w shows that the drawings follow the
  // skeleton and not the text file.
  EXPECT_EQ(elsewhere.skeletonFile, "/w/plan-trans2.txt");
  EXPECT_EQ(elsewhere.targetDrawing, testing::nativePath("/w/plan-trans.dxf"));
  EXPECT_EQ(elsewhere.intermediateDrawing, testing::nativePath("/w/plan-trans.bak"));
  // A named drawing moves only the two drawings; the skeleton is still looked for beside the text
  // file.
  PairNames named = pairNamesFor("/w/plan-trans1.txt", "", "/out/final.dxf");
  EXPECT_EQ(named.skeletonFile, "/w/plan-trans2.txt");
  EXPECT_EQ(named.targetDrawing, "/out/final.dxf");
  EXPECT_EQ(named.intermediateDrawing, "/out/final.bak");
}

// Each chosen file is refused for its name or its content, with a message that says what to choose
// instead. The folder otherwise holds all that a rebuild would need, so nothing else can be the
// reason.
TEST(RebuildCommand, RefusalsComeInAClearMessageAndWriteNothing) {
  struct RefusalCase {
    const char* chosen;
    std::string message;  // after the chosen file's path
  };
  const RefusalCase cases[] = {
      {"p-trans2.txt",
       ": this is the skeleton file of a pair, which stays untouched; rebuild from its translated "
       "text file, p-trans1.txt"},
      {"p.dxf",
       ": this is a drawing; extract it first, translate its text file and rebuild from that, "
       "p-trans1.txt"},
      {"notes.text",
       ": rebuild takes a translated text file, whose name ends in \"1.txt\" "
       "(NAME-trans1.txt)"},
      {"q-trans1.txt",
       ": holds no segment identifiers: save it as Unicode (UTF-16 or UTF-8) in your CAT tool"},
  };
  for (const RefusalCase& c : cases) {
    TempDir dir;
    writePair(dir, "p", kSkeleton, kText);
    // The skeleton is good and the text file exists but is empty, so the refusal must come from
    // finding no identifiers.
    writePair(dir, "q", kSkeleton, {});
    testing::writeFile(dir.file("p.dxf"), "drawing");
    testing::writeFile(dir.file("notes.text"), utf16le(crlfLines(kText)));
    // Cutting five characters from notes.text leads to notes2.txt, so this pair would rebuild if
    // its name were accepted.
    testing::writeFile(dir.file("notes2.txt"), utf16le(crlfLines(kSkeleton)));
    RecordingInterface ui;
    CommandOutcome outcome = run(dir, chosen({c.chosen}), ui);
    EXPECT_TRUE(outcome.failed) << c.chosen;
    ASSERT_EQ(ui.messages.size(), 1u) << c.chosen;
    EXPECT_EQ(ui.messages[0].text, dir.file(c.chosen) + c.message);
    EXPECT_TRUE(ui.questions.empty()) << c.chosen;
    // p-trans2.txt cut by five characters gives p-trans, as the right file does, so an accepted
    // skeleton would overwrite the pair's real target. These names are where such output would
    // land.
    for (const char* made : {"p-trans.dxf", "p-trans.bak", "q-trans.dxf", "notes.dxf", "p.bak"})
      EXPECT_FALSE(fs::exists(dir.file(made))) << c.chosen << " made " << made;
  }
}

// The version in the skeleton's header decides how text is written. The segment has one character
// that windows-1252 holds and one that it does not, so the two ways can be told apart.
TEST(RebuildCommand, VersionComesFromTheSkeleton) {
  struct VersionCase {
    std::vector<std::string> header;
    std::string segment;  // as written for "\xC3\xA9\xE4\xB8\xAD"
  };
  // With 1018 the first character becomes the single byte E9 and the second the escape \U+4E2D;
  // with 1019 and 1021 both are UTF-8. The change therefore lies between 1018 and 1019. The last
  // case shows that the variable's name must match in full.
  const VersionCase cases[] = {
      {{"  9", "$ACADVER", "  1", "AC1021"}, "\xC3\xA9\xE4\xB8\xAD"},
      {{"  9", "$ACADVER", "  1", "AC1018"}, "\xE9\\U+4E2D"},
      {{"  9", "$ACADVER", "  1", "AC1019"}, "\xC3\xA9\xE4\xB8\xAD"},
      {{"  9", "$ACADVERX", "  1", "AC1021"}, "\xE9\\U+4E2D"},  // no version: 0
  };
  for (const VersionCase& c : cases) {
    TempDir dir;
    // The header stands before the identifier, and its lines must reach the drawing unchanged.
    std::vector<std::string> skeleton = c.header;
    skeleton.push_back("##000001##");
    writePair(dir, "v", skeleton, {"##000001##", "\xC3\xA9\xE4\xB8\xAD"});
    RecordingInterface ui;
    run(dir, chosen({"v-trans1.txt"}), ui);
    std::vector<std::string> drawing = c.header;
    drawing.push_back(c.segment);
    EXPECT_EQ(testing::readFile(dir.file("v-trans.dxf")), crlfLines(drawing)) << c.header[3];
  }
}

// Records the missing identifiers of each pair as one report.
class GatheringInterface : public RecordingInterface {
 public:
  std::vector<std::vector<std::string>> reports;
  std::vector<TextFileReport> whole;
  // Replaces the default report, so a run with this interface shows no message for each missing
  // identifier. The reports arrive one per pair with something to report, in list order.
  void reportTextFileProblems(const std::string&, const TextFileReport& report) override {
    reports.push_back(report.missing);
    whole.push_back(report);
  }
};

TEST(RebuildCommand, MissingIdentifiersAreReportedOncePerPairAndCounted) {
  TempDir dir;
  const std::vector<std::string> skeleton = {"##000001##", "##000002##", "##000003##", "EOF"};
  // The text has identifiers 1 and 4 where the skeleton asks for 1, 2 and 3. Numbers 2 and 3 are
  // reported missing; number 4, which the skeleton does not hold, is left out of the list.
  writePair(dir, "a", skeleton, {"##000001##", "A", "##000004##", "C"});
  writePair(dir, "b", {"##000001##", "EOF"}, {"##000001##", "only"});  // fresh state: found
  writePair(dir, "c", skeleton, {"##000001##", "A", "##000002##", "B"});
  GatheringInterface ui;
  CommandOutcome outcome = run(dir, chosen({"a-trans1.txt", "b-trans1.txt", "c-trans1.txt"}), ui);

  // Two reports for three pairs: b lacks nothing. Had the state of a been carried over, b would
  // have a report too.
  EXPECT_EQ(ui.reports,
            (std::vector<std::vector<std::string>>{{"##000002##", "##000003##"}, {"##000003##"}}));
  EXPECT_EQ(ui.log,
            "Joining DXF From Files:\r\n" + pairLog(dir, "a") + kGivenCodePage +
                "DXF File created, but 2 segment(s) were missing from the text file.\r\n\r\n" +
                pairLog(dir, "b") + kGivenCodePage + "DXF File successfully created!\r\n\r\n" +
                pairLog(dir, "c") + kGivenCodePage +
                "DXF File created, but 1 segment(s) were missing from the text file.\r\n\r\n");
  // A missing segment leaves an empty line in place of its identifier, so the number of lines, and
  // with it the pairing of codes and values, stays as it was.
  EXPECT_EQ(testing::readFile(dir.file("a-trans.dxf")), crlfLines({"A", "", "", "EOF"}));
  EXPECT_EQ(testing::readFile(dir.file("b-trans.dxf")), crlfLines({"only", "EOF"}));
  // Two from a, none from b and one from c. Missing segments are counted but do not make the run a
  // failure.
  EXPECT_EQ(outcome.missingSegments, 3u);
  EXPECT_EQ(outcome.completed, 3u);
  EXPECT_FALSE(outcome.failed);

  // The default report is one message per identifier.
  RecordingInterface plain;
  // The same folder is used again, so a's target from the run above already exists.
  run(dir, chosen({"a-trans1.txt"}), plain);
  ASSERT_EQ(plain.messages.size(), 2u);
  EXPECT_EQ(plain.messages[0].text,
            "Error in file: wrong structure or corrupted identifier ##000002##");
  EXPECT_EQ(plain.messages[1].text,
            "Error in file: wrong structure or corrupted identifier ##000003##");
}

// One text file has all three kinds of problem: segment 2 is missing, segment 1 runs over two
// lines, and identifier 1 comes back later with other text.
TEST(RebuildCommand, EverythingWrongWithATextFileComesInOneReportAndTheLog) {
  TempDir dir;
  writePair(dir, "p", {"##000001##", "##000002##", "##000003##", "EOF"},
            {"##000001##", "A", "more", "##000003##", "C", "##000001##", "again"});
  GatheringInterface ui;
  CommandOutcome outcome = run(dir, chosen({"p-trans1.txt"}), ui);
  ASSERT_EQ(ui.whole.size(), 1u);
  EXPECT_EQ(ui.whole[0].missing, std::vector<std::string>{"##000002##"});
  ASSERT_EQ(ui.whole[0].duplicates.size(), 1u);
  EXPECT_EQ(ui.whole[0].duplicates[0].line, 6u);
  ASSERT_EQ(ui.whole[0].joined.size(), 1u);
  EXPECT_EQ(ui.whole[0].joined[0].identifier, "##000001##");
  EXPECT_TRUE(
      ui.log.ends_with("DXF File created, but 1 segment(s) were missing from the text file.\r\n"
                       "1 segment(s) stood on several lines, joined with one space.\r\n"
                       "1 identifier(s) stood twice; the first of each was used.\r\n\r\n"))
      << ui.log;
  // "A" and "more" are joined with one space, the missing segment gives an empty line, and
  // "again", from the second identifier 1, is dropped.
  EXPECT_EQ(testing::readFile(dir.file("p-trans.dxf")), crlfLines({"A more", "", "C", "EOF"}));
  EXPECT_EQ(outcome.missingSegments, 1u);
  EXPECT_EQ(outcome.joinedSegments, 1u);
  EXPECT_EQ(outcome.duplicateIdentifiers, 1u);
}

TEST(RebuildCommand, DryRunReportsAndWritesNothing) {
  TempDir dir;
  writePair(dir, "p", kSkeleton, {"##000001##", "Hola"});
  // A real run would ask before overwriting this file. A dry run must neither ask nor change it.
  testing::writeFile(dir.file("p-trans.dxf"), "earlier drawing");
  GatheringInterface ui;
  RebuildSettings settings;
  settings.dryRun = true;
  CommandOutcome outcome = reconstructSelection(dir.path().string(), chosen({"p-trans1.txt"}), {},
                                                CodePage::windows1252(), ui, settings);
  EXPECT_EQ(ui.reports, std::vector<std::vector<std::string>>{{"##000002##"}});
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_TRUE(ui.log.ends_with(
      "Dry run: 1 segment(s) are missing from the text file; nothing was written.\r\n\r\n"))
      << ui.log;
  EXPECT_EQ(testing::readFile(dir.file("p-trans.dxf")), "earlier drawing");
  EXPECT_FALSE(fs::exists(dir.file("p-trans.bak")));
  // The counts are kept as in a real run: the pair is completed with one missing segment, though
  // nothing was written.
  EXPECT_EQ(outcome.missingSegments, 1u);
  EXPECT_EQ(outcome.completed, 1u);
}

// A skeleton without its last EOF line may be incomplete, but the run warns and goes on. The
// drawing gets the lines that are there, and no EOF is added.
TEST(RebuildCommand, ASkeletonCutShortIsRebuiltWithAWarning) {
  TempDir dir;
  writePair(dir, "p", {"  0", "TEXT", "  1", "##000001##"}, {"##000001##", "Hola"});
  RecordingInterface ui;
  CommandOutcome outcome = run(dir, chosen({"p-trans1.txt"}), ui);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            dir.file("p-trans2.txt") + ": ends before its EOF line: the drawing may be cut short");
  EXPECT_EQ(outcome.cutShort, 1u);
  EXPECT_EQ(testing::readFile(dir.file("p-trans.dxf")), crlfLines({"  0", "TEXT", "  1", "Hola"}));
}

TEST(RebuildCommand, MissingTextFileFailsNamingIt) {
  TempDir dir;
  // The skeleton is present, so the missing text file is the only possible cause.
  testing::writeFile(dir.file("t-trans2.txt"), utf16le(crlfLines({"x", "##000001##"})));
  RecordingInterface ui;
  CommandOutcome outcome = run(dir, chosen({"t-trans1.txt"}), ui);

  EXPECT_TRUE(outcome.failed);
  EXPECT_EQ(outcome.failureCause,
            dir.file("t-trans1.txt") + ": cannot open the file: No such file or directory");
  EXPECT_FALSE(fs::exists(dir.file("t-trans.dxf")));
  // Trying to open the text file must not create it.
  EXPECT_FALSE(fs::exists(dir.file("t-trans1.txt")));
}

TEST(RebuildCommand, MissingSkeletonFailsInsteadOfGivingAnEmptyDrawing) {
  TempDir dir;
  testing::writeFile(dir.file("s-trans1.txt"), utf16le(crlfLines(kText)));
  // The earlier drawing must survive: the missing skeleton has to be noticed before the target is
  // replaced.
  testing::writeFile(dir.file("s-trans.dxf"), "earlier drawing");
  RecordingInterface ui;
  CommandOutcome outcome = run(dir, chosen({"s-trans1.txt"}), ui);

  EXPECT_TRUE(outcome.failed);
  ASSERT_EQ(ui.messages.size(), 1u);
  // Looks for the skeleton's path and the start of the explanation inside the message, not for the
  // whole text.
  EXPECT_NE(ui.messages[0].text.find(dir.file("s-trans2.txt") + ": the skeleton file"),
            std::string::npos)
      << ui.messages[0].text;
  EXPECT_EQ(testing::readFile(dir.file("s-trans.dxf")), "earlier drawing");
  EXPECT_FALSE(fs::exists(dir.file("s-trans.bak")));
  EXPECT_FALSE(fs::exists(dir.file("s-trans2.txt")));
}

// Each case breaks the pair f at a different stage, with the good pair g after it. The cause must
// name the file at fault, and g must stay untouched.
TEST(RebuildCommand, FailureStopsTheRunAndNamesTheCause) {
  struct FailureCase {
    const char* what;
    std::function<void(const TempDir&)> prepare;
    std::string causeFile;  // the file the cause names
    // Whether f-trans.bak exists afterwards, which shows how far the pair got: it is written
    // before the target is replaced, and after the version and the text file have been read.
    bool intermediateWritten;
  };
  const FailureCase cases[] = {
      {"version value is no number",
       [](const TempDir& dir) {
         // The part after "AC" has to be a number, so this value fails while the skeleton is being
         // read, and the skeleton is the file named.
         writePair(dir, "f", {"  9", "$ACADVER", "  1", "ACxyz"}, kText);
       },
       "f-trans2.txt", false},
      {"text file that cannot be read",
       [](const TempDir& dir) {
         writePair(dir, "f", kSkeleton, kText);
         fs::remove(dir.file("f-trans1.txt"));
         // A directory under the file's name exists but cannot be read as a file. The file has to
         // be removed first to free the name.
         fs::create_directory(dir.file("f-trans1.txt"));
       },
       "f-trans1.txt", false},
      {"target drawing cannot be replaced",
       [](const TempDir& dir) {
         writePair(dir, "f", kSkeleton, kText);
         // A directory stands where the drawing should go, so both passes can run and only putting
         // the target in place fails. This is the one case that leaves the intermediate drawing.
         fs::create_directory(dir.file("f-trans.dxf"));
       },
       "f-trans.dxf", true},
  };
  for (const FailureCase& c : cases) {
    TempDir dir;
    c.prepare(dir);
    writePair(dir, "g", kSkeleton, kText);
    RecordingInterface ui;
    CommandOutcome outcome = run(dir, chosen({"f-trans1.txt", "g-trans1.txt"}), ui);

    EXPECT_TRUE(outcome.failed) << c.what;
    ASSERT_EQ(ui.messages.size(), 1u) << c.what;
    const std::string& text = ui.messages[0].text;
    // The 2 is for the line break after the fixed sentence.
    EXPECT_EQ(text.substr(0, kFailure.size() + 2), kFailure + "\r\n") << c.what;
    EXPECT_NE(text.find(dir.file(c.causeFile)), std::string::npos) << c.what << ": " << text;
    EXPECT_FALSE(ui.statusVisible) << c.what;
    EXPECT_FALSE(ui.closeButtonVisible) << c.what;
    EXPECT_EQ(fs::exists(dir.file("f-trans.bak")), c.intermediateWritten) << c.what;
    EXPECT_FALSE(fs::exists(dir.file("g-trans.dxf"))) << c.what;  // later pairs are not handled
    // The second pair must not even be named in the log, which would show that its handling had
    // begun.
    EXPECT_EQ(ui.log.find("g-trans1.txt"), std::string::npos) << c.what;
    EXPECT_FALSE(hasTemporaries(dir)) << c.what;
  }
}

// Only a checked box (1) with a name replaces the font. Without a name, or with the box unchecked
// or grayed (2), the drawing keeps Arial.
TEST(RebuildCommand, ReplacementFontComesFromTheOptions) {
  struct FontCase {
    int replaceFont;
    std::string replacementFontName;
    std::string value;
  };
  const FontCase cases[] = {
      {1, "SimSun", "{\\fSimSun;Hola}\\PMundo"},
      {1, "", "{\\fArial;Hola}\\PMundo"},
      {0, "SimSun", "{\\fArial;Hola}\\PMundo"},
      {2, "SimSun", "{\\fArial;Hola}\\PMundo"},
  };
  for (const FontCase& c : cases) {
    TempDir dir;
    writePair(dir, "p", kSkeleton, kText);
    RecordingInterface ui;
    Options options;
    options.replaceFont = c.replaceFont;
    options.replacementFontName = c.replacementFontName;
    run(dir, chosen({"p-trans1.txt"}), ui, options);
    std::string drawing = testing::readFile(dir.file("p-trans.dxf"));
    // The line breaks on both sides make this match a whole line, so extra text around the value
    // would be noticed.
    EXPECT_NE(drawing.find("\r\n" + c.value + "\r\n"), std::string::npos)
        << c.replaceFont << " " << c.replacementFontName << ": " << drawing;
  }
}

TEST(RebuildCommand, TargetIsWhatResplittingTheIntermediateGives) {
  // Both passes run in one go over the merged lines; the target must not differ from a second
  // pass over the kept intermediate drawing, whatever the lines hold.
  const std::string longText(600, 'x');
  // A skeleton and a font chosen to make the second pass do something. The texts are the same for
  // every case: 600 characters for the first identifier and an accented letter for the second.
  struct PassCase {
    const char* what;
    std::vector<std::string> skeleton;
    std::string font;
  };
  const PassCase cases[] = {
      {"long MTEXT value and group 3 chunks",
       {"  9", "$ACADVER", "  1", "AC1021", "AcDbMText", "  3", "", "  1", "##000001##", "  0"},
       ""},
      {"a font name holding line breaks",
       {"AcDbMText", "  1", "{\\fArial;##000001##}", "  3", "{\\fA;x}##000002##"},
       "Sim\r\nS\nun"},
      {"held codes at the end", {"AcDbMText", "  1", "##000001##", "  1"}, ""},
  };
  for (const PassCase& c : cases) {
    TempDir dir;
    writePair(dir, "p", c.skeleton, {"##000001##", longText, "##000002##", "\xC3\xA9"});
    RecordingInterface ui;
    Options options;
    // The box is checked in every case, but an empty font name replaces nothing, so only the
    // middle case changes fonts. Its name brings line breaks into a value, which a reader of the
    // written file sees as separate lines.
    options.replaceFont = 1;
    options.replacementFontName = c.font;
    CommandOutcome outcome = run(dir, chosen({"p-trans1.txt"}), ui, options);
    // Stops here on a failure, as the comparison below needs the drawings of a completed run.
    ASSERT_FALSE(outcome.failed) << c.what << ": " << outcome.failureCause;
    // The version must be the one the command found in the skeleton. Only the first case begins
    // with a header, for AC1021; the others have none and count as 0.
    std::int32_t ver = c.skeleton[0] == "  9" ? 1021 : 0;
    {
      // The block ends the reader and the writer before the files are compared. The writer has to
      // commit first, so that again.dxf is in place under its own name.
      AnsiLineReader intermediate(dir.file("p-trans.bak"));
      AnsiLineWriter again(dir.file("again.dxf"));
      resplitMText(intermediate, again, ver, CodePage::windows1252());
      again.commit();
    }
    EXPECT_EQ(testing::readFile(dir.file("p-trans.dxf")), testing::readFile(dir.file("again.dxf")))
        << c.what;
  }
}

}  // namespace
}  // namespace lexdraft
