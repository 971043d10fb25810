/*
 * Covers handing chosen text files to a word processor, together with the wording of the
 * missing-identifiers message and the about text. The hand-off shows a note, copies each chosen
 * file to a .doc name beside it and passes that copy to a callback. The tests supply a callback
 * that only records or counts, so no program is started, and a recording interface that keeps the
 * messages and the visibility of the status window for checking.
 */
#include "shell/hand_off.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/about_text.h"
#include "shell/missing_identifiers.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::readFile;
using testing::RecordingInterface;
using testing::TempDir;
using testing::writeFile;

// Expected word for word as the first message of each hand-off, even when nothing is chosen.
const char* const kNote =
    "Please note that a .doc (MS-Word) copy of your file(s) will be created.\r\n"
    "When you finish the translation, you would need to save it\r\n"
    "in Unicode text format again overwriting the original text file.";

TEST(WordHandOff, DocNameDropsTheLastFourCharacters) {
  EXPECT_EQ(docCopyPath("/w/plan-trans1.txt"), "/w/plan-trans1.doc");
  EXPECT_EQ(docCopyPath("/w/a.docx"), "/w/a..doc");  // four characters, whatever they are
  EXPECT_EQ(docCopyPath("/w/plän€.txt"), "/w/plän€.doc");
  // The cut takes no notice of separators: removing "/abc" leaves "/w", so the copy's name lands
  // one folder higher.
  EXPECT_EQ(docCopyPath("/w/abc"), "/w.doc");
}

TEST(WordHandOff, CopiesAndOpensTheChosenFilesInListOrder) {
  TempDir dir;
  writeFile(dir.file("a-trans1.txt"), "first");
  writeFile(dir.file("b-trans1.txt"), "second");
  writeFile(dir.file("c-trans1.txt"), "third");
  // This older copy is longer than the new content, so a copy that failed to replace the whole
  // file would leave its tail behind "third".
  writeFile(dir.file("c-trans1.doc"), "an old copy that is much longer");
  RecordingInterface ui;
  ui.statusVisible = true;
  std::vector<std::string> opened;
  // The files are deliberately out of alphabetical order, to show that c is opened before b
  // because the list says so. The unchosen a gets no copy.
  openSelectionInWord(dir.path().string(),
                      {{"a-trans1.txt", false}, {"c-trans1.txt", true}, {"b-trans1.txt", true}}, ui,
                      [&](const std::string& doc) { opened.push_back(doc); });

  ASSERT_EQ(ui.messages.size(), 1u) << ui.messages.back().text;
  EXPECT_EQ(ui.messages[0].text, kNote);
  EXPECT_EQ(ui.messages[0].title, "");
  EXPECT_EQ(opened, (std::vector<std::string>{dir.file("c-trans1.doc"), dir.file("b-trans1.doc")}));
  EXPECT_EQ(readFile(dir.file("c-trans1.doc")), "third");
  EXPECT_EQ(readFile(dir.file("b-trans1.doc")), "second");
  EXPECT_FALSE(std::filesystem::exists(dir.file("a-trans1.doc")));
  EXPECT_EQ(ui.log, "");
  // The status window is hidden only when nothing was chosen; after a normal hand-off it stays as
  // it was.
  EXPECT_TRUE(ui.statusVisible);
}

TEST(WordHandOff, NothingChosenShowsTheNoteThenHidesTheStatusWindow) {
  RecordingInterface ui;
  ui.statusVisible = true;
  int opened = 0;
  openSelectionInWord("/tmp", {{"a-trans1.txt", false}}, ui, [&](const std::string&) { ++opened; });
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, kNote);
  EXPECT_EQ(ui.messages[1].text, "Please select at least one file from the right-hand file list.");
  EXPECT_FALSE(ui.statusVisible);
  EXPECT_EQ(opened, 0);
}

TEST(WordHandOff, AFailedCopyIsReportedAndTheNextFileFollows) {
  TempDir dir;
  writeFile(dir.file("b-trans1.txt"), "second");
  RecordingInterface ui;
  std::vector<std::string> opened;
  openSelectionInWord(dir.path().string(), {{"gone-trans1.txt", true}, {"b-trans1.txt", true}}, ui,
                      [&](const std::string& doc) { opened.push_back(doc); });
  ASSERT_EQ(ui.messages.size(), 2u);
  // The note is message 0 and the failure message 1, which has to name the source file that
  // couldn't be copied. The callback must not run for that file, but the loop has to go on to the
  // next one.
  EXPECT_NE(ui.messages[1].text.find(dir.file("gone-trans1.txt")), std::string::npos);
  EXPECT_EQ(opened, (std::vector<std::string>{dir.file("b-trans1.doc")}));
}

TEST(MissingIdentifiers, OneMessageListsTheFirstTwentyAndCountsTheRest) {
  // A single identifier follows on the same line in the singular; from two on, the count stands in
  // brackets and each identifier gets its own line.
  EXPECT_EQ(missingIdentifiersMessage({"##000007##"}).text,
            "Error in file: wrong structure or corrupted identifier ##000007##");
  EXPECT_EQ(missingIdentifiersMessage({"##000001##", "##000002##"}).text,
            "Error in file: wrong structure or corrupted identifiers (2):\r\n##000001##\r\n"
            "##000002##");
  std::vector<std::string> many;
  // Starting from 11 keeps every number at two digits, so the identifiers all have the usual six.
  // They run from 11 to 35: the first twenty end at 30, 31 must not appear, and five remain to be
  // counted.
  for (int i = 1; i <= 25; ++i) many.push_back("##0000" + std::to_string(10 + i) + "##");
  Message message = missingIdentifiersMessage(many);
  EXPECT_EQ(message.title, "");
  EXPECT_NE(message.text.find("(25):\r\n##000011##\r\n"), std::string::npos);
  EXPECT_NE(message.text.find("\r\n##000030##\r\nand 5 more"), std::string::npos);
  EXPECT_EQ(message.text.find("##000031##"), std::string::npos);
  EXPECT_TRUE(message.text.ends_with("and 5 more"));
}

TEST(AboutText, VersionLineThenTheProgramParagraph) {
  std::string text = aboutText("2.5.17", "12/15/2024 4:52:00 AM");
  EXPECT_TRUE(text.starts_with("Version#: 2.5.17 -  Built on 12/15/2024 4:52:00 AM\r\n\r\n"));
  EXPECT_TRUE(text.ends_with("It supports Unicode encoding to translate in any language.\r\n\r\n"));
  // Only the presence of these names is checked, so the paragraph between the fixed beginning and
  // end can be reworded around them.
  for (const char* tool : {"Trados", "SDLX", "Wordfast", "DejaVu"})
    EXPECT_NE(text.find(tool), std::string::npos) << tool;
}

}  // namespace
}  // namespace lexdraft
