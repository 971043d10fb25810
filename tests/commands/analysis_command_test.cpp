// Count Words with the analysis: the batch's figures, the log's table and the CSV.
#include "commands/analysis_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "commands/count_command.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

namespace fs = std::filesystem;
using testing::crlfLines;
using testing::RecordingInterface;
using testing::TempDir;
using testing::writeFile;

// A drawing with one TEXT object per value.
std::string drawingWithTexts(const std::vector<std::string>& values) {
  // AC1021 has the text read as UTF-8, so the code page that analyse() passes has no effect on
  // these values. The list stops inside the open ENTITIES section; the last loop closes it and
  // adds the EOF line.
  std::vector<std::string> lines = {"  0",      "SECTION", "  2",    "HEADER",  "  9",
                                    "$ACADVER", "  1",     "AC1021", "  0",     "ENDSEC",
                                    "  0",      "SECTION", "  2",    "ENTITIES"};
  for (const std::string& value : values) {
    for (const char* line : {"  0", "TEXT", "100", "AcDbEntity", "100", "AcDbText", "  1"})
      lines.push_back(line);
    // The value is stored untrimmed as the line after group code 1, so leading and trailing spaces
    // reach the analysis. It must hold no line break, or the pairs of code and value would shift.
    lines.push_back(value);
  }
  for (const char* line : {"  0", "ENDSEC", "  0", "EOF"}) lines.push_back(line);
  return crlfLines(lines);
}

// Runs with default options and the comma as thousands separator. The run stops at the first
// failed drawing unless the test passes AfterFailure::GoOn.
AnalysisResult analyse(const std::string& folder, const std::vector<FileEntry>& entries,
                       RecordingInterface& ui, AfterFailure afterFailure = AfterFailure::StopRun) {
  CountSettings settings;
  settings.afterFailure = afterFailure;
  return analyseSelection(folder, entries, Options{}, CodePage::windows1252(), ",", ui, settings);
}

// A job of three sheets: the title block on two of them, a note twice on the first.
struct Job {
  // Must be declared before folder: members are initialised in order of declaration, and folder
  // reads the path of dir.
  TempDir dir;
  std::string folder = dir.path().string();
  Job() {
    // Three segments of 3, 5 and 5 words give 13. Characters are 18 + 24 + 24 = 66, and with the
    // spaces between words 20 + 28 + 28 = 76. The last note differs from the one before only by a
    // trailing space, which is not counted and does not stop it from being a repetition.
    writeFile(dir.file("sheet1.dxf"),
              drawingWithTexts({"ACME Engineering Ltd", "Check all dimensions on site",
                                "Check all dimensions on site "}));
    // The leading space must not hide the title block of sheet1.dxf: it counts as repeated from an
    // earlier drawing with 3 words, 18 characters and 20 with spaces. Only "Section A" is new
    // here.
    writeFile(dir.file("sheet2.dxf"), drawingWithTexts({" ACME Engineering Ltd", "Section A"}));
    writeFile(dir.file("legend.dxf"), drawingWithTexts({"Legend"}));
  }
};

// Compares the whole log, so column widths and spacing are fixed too. In each row the three
// right-hand groups add up to the first: for the total, 11 new words + 5 repeated within + 3
// repeated from earlier drawings = 19.
TEST(AnalyseSelection, LogsEachDrawingThenTheTable) {
  Job job;
  RecordingInterface ui;
  AnalysisResult result =
      analyse(job.folder, {{"sheet1.dxf", true}, {"sheet2.dxf", true}, {"legend.dxf", true}}, ui);
  const std::string codePage = "Code page: UTF-8 (drawings after AC1018)\r\n";
  EXPECT_EQ(ui.log,
            "Analysing Text Within Files:\r\n" + job.dir.file("sheet1.dxf") +
                "   -   Word count: 13\r\n" + codePage + job.dir.file("sheet2.dxf") +
                "   -   Word count: 5\r\n" + codePage + job.dir.file("legend.dxf") +
                "   -   Word count: 1\r\n" + codePage +
                "\r\n"
                "              All                                    New                     "
                "               Repeated within drawing                Repeated from earlier "
                "drawing\r\n"
                "Drawing       Segments  Words  Chars  With spaces    Segments  Words  Chars  "
                "With spaces    Segments  Words  Chars  With spaces    Segments  Words  Chars  "
                "With spaces\r\n"
                "sheet1.dxf           3     13     66           76           2      8     42    "
                "       48           1      5     24           28           0      0      0    "
                "        0\r\n"
                "sheet2.dxf           2      5     26           29           1      2      8    "
                "        9           0      0      0            0           1      3     18    "
                "       20\r\n"
                "legend.dxf           1      1      6            6           1      1      6    "
                "        6           0      0      0            0           0      0      0    "
                "        0\r\n"
                "Total                6     19     98          111           4     11     56    "
                "       63           1      5     24           28           1      3     18    "
                "       20\r\n");
  EXPECT_EQ(result.outcome.completed, 3u);
  // Six segments hold four texts: the title block, the note, "Section A" and "Legend". This equals
  // the total of new segments.
  EXPECT_EQ(result.differentTexts, 4u);
  EXPECT_TRUE(ui.closeButtonVisible);
  EXPECT_TRUE(ui.messages.empty());
}

TEST(AnalyseSelection, AFailedDrawingIsListedAndTheOthersGoOn) {
  Job job;
  // The explicit length is needed because a plain C string would end at the first zero byte. 16 is
  // 6 + 3 + 6 bytes and the literal's closing zero.
  writeFile(job.dir.file("broken.dxf"), std::string("AC1015\0\0\0binary", 16));
  RecordingInterface ui;
  AnalysisResult result =
      analyse(job.folder, {{"sheet1.dxf", true}, {"broken.dxf", true}, {"sheet2.dxf", true}}, ui,
              AfterFailure::GoOn);
  // A failed drawing keeps its place in the list, so there are three entries but only two
  // completed. The size is asserted because the checks below index into the list.
  ASSERT_EQ(result.drawings.size(), 3u);
  EXPECT_TRUE(result.outcome.failed);
  EXPECT_EQ(result.outcome.completed, 2u);
  EXPECT_EQ(result.drawings[1].path, job.dir.file("broken.dxf"));
  EXPECT_NE(result.drawings[1].error.find("broken.dxf"), std::string::npos);
  // A drawing that fails leaves no partial figures behind that could slip into the total.
  EXPECT_EQ(result.drawings[1].figures, RepetitionFigures{});
  // The sheet after the failure still finds the title block of the first.
  EXPECT_EQ(result.drawings[2].figures.repeatedAcross.segments, 1u);
  // 3 segments from sheet1.dxf and 2 from sheet2.dxf; the broken drawing adds none.
  EXPECT_EQ(result.total.all.segments, 5u);
  EXPECT_NE(ui.log.find(job.dir.file("broken.dxf") + "   -   Not counted\r\n"), std::string::npos);
  // In the table the row shows the bare file name, padded to the width of the first column, while
  // the progress line above uses the full path.
  EXPECT_NE(ui.log.find("\r\nbroken.dxf    Not counted\r\n"), std::string::npos);
  EXPECT_NE(ui.log.find("\r\nTotal "), std::string::npos);

  // The CSV opens with a UTF-8 byte order mark and has 18 columns: the drawing, four groups of
  // four figures, and the error. A counted drawing ends in a comma because its error is empty; the
  // failed one leaves all sixteen figures empty rather than zero. Numbers carry no thousands
  // separators.
  EXPECT_EQ(analysisCsv(result),
            "\xEF\xBB\xBF"
            "Drawing,Segments,Words,Characters,Characters with spaces,New segments,New words,"
            "New characters,New characters with spaces,Repeated within segments,Repeated within "
            "words,Repeated within characters,Repeated within characters with spaces,Repeated "
            "across segments,Repeated across words,Repeated across characters,Repeated across "
            "characters with spaces,Error\r\n" +
                job.dir.file("sheet1.dxf") + ",3,13,66,76,2,8,42,48,1,5,24,28,0,0,0,0,\r\n" +
                job.dir.file("broken.dxf") + ",,,,,,,,,,,,,,,,," + "\"" + result.drawings[1].error +
                "\"\r\n" + job.dir.file("sheet2.dxf") +
                ",2,5,26,29,1,2,8,9,0,0,0,0,1,3,18,20,\r\n"
                "Total,5,18,92,105,3,10,50,57,1,5,24,28,1,3,18,20,\r\n");
}

TEST(AnalyseSelection, CsvFieldsAreQuotedWhereTheyMustBe) {
  if (testing::kOnWindows) GTEST_SKIP() << "Windows forbids quotes in file names";
  TempDir dir;
  // The comma and the quotes each call for quoting, and the quotes must also be doubled.
  const std::string name = dir.file("plan, \"north\".dxf");
  writeFile(name, drawingWithTexts({"Door"}));
  RecordingInterface ui;
  // With an empty folder the entry's name is the full path.
  AnalysisResult result = analyse("", {{name, true}}, ui);
  const std::string quoted = "\"" + dir.file("plan, \"\"north\"\".dxf") + "\"";
  const std::string csv = analysisCsv(result);
  // "Door" is one segment, one word and four characters, all of them new, so the first two groups
  // are equal and the others are zero.
  EXPECT_NE(csv.find("\r\n" + quoted + ",1,1,4,4,1,1,4,4,0,0,0,0,0,0,0,0,\r\n"), std::string::npos)
      << csv;
  // The saved file must match the string byte for byte, with no line ending converted on the way.
  saveAnalysisCsv(dir.file("quote.csv"), result);
  EXPECT_EQ(testing::readFile(dir.file("quote.csv")), csv);
}

TEST(AnalyseSelection, WordsAndSegmentsAgreeWithTheCountOnTheCorpus) {
  if (!testing::corpusAvailable()) GTEST_SKIP() << "no corpus beside the project";
  std::vector<FileEntry> drawings;
  for (const auto& entry : fs::recursive_directory_iterator(LEXDRAFT_CORPUS)) {
    if (entry.is_regular_file() && entry.path().extension() == ".dxf" &&
        entry.path().parent_path().filename() != "bad")
      drawings.push_back(FileEntry{entry.path().string(), true});
  }
  // Directory iteration has no fixed order, and what counts as repeated from an earlier drawing
  // depends on the order.
  std::sort(drawings.begin(), drawings.end(),
            [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
  RecordingInterface countUi;
  RecordingInterface analysisUi;
  const CodePageChoice codePages = CodePageChoice::fromDrawing(CodePage::windows1252());
  // Both commands go on after a failure, so one refused drawing does not end either run.
  CountSettings goOn{AfterFailure::GoOn, false};
  CountResult counted = countSelection("", drawings, Options{}, codePages, ",", countUi, goOn);
  AnalysisResult analysed =
      analyseSelection("", drawings, Options{}, codePages, ",", analysisUi, goOn);
  // Asserted, since the loop uses its own index into counted.drawings and must not run past the
  // end.
  ASSERT_EQ(analysed.outcome.completed, counted.drawings.size());
  std::size_t at = 0;
  for (const DrawingAnalysis& drawing : analysed.drawings) {
    // The count lists only the drawings it could count, while the analysis lists failed ones too.
    // Skipping these without raising the index keeps both lists in step.
    if (!drawing.error.empty()) continue;
    const RepetitionFigures& f = drawing.figures;
    EXPECT_EQ(drawing.path, counted.drawings[at].path);
    EXPECT_EQ(f.all.words, counted.drawings[at].words) << drawing.path;
    // Each segment falls into exactly one of the three groups, so their sums must give the figures
    // for all.
    EXPECT_EQ(f.fresh.words + f.repeatedWithin.words + f.repeatedAcross.words, f.all.words);
    EXPECT_EQ(f.fresh.segments + f.repeatedWithin.segments + f.repeatedAcross.segments,
              f.all.segments);
    EXPECT_LE(f.all.characters, f.all.charactersWithSpaces);
    ++at;
  }
  EXPECT_EQ(analysed.total.all.words, counted.totalWords);
}

}  // namespace
}  // namespace lexdraft
