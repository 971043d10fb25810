// The commands as the main window starts them: buttons and menu entries, the status window, the
// overwrite questions and the messages.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "commands/analysis_command.h"
#include "commands/count_command.h"
#include "gui/check_box.h"
#include "gui/file_list.h"
#include "gui/folder_list.h"
#include "gui/options_dialog.h"
#include "gui/preview_window.h"
#include "gui/status_window.h"
#include "gui_test_support.h"

namespace lexdraft::gui::testing {

// Qt Test runs each private slot as a test of its own. Every one builds its own Desk and Session,
// so no files, options or recorded answers pass from one test to the next.
class CommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void extractFromTheButtonAndFromTheMenuGiveTheSameResult();
  void overwriteQuestionAnsweredBothWays();
  void nothingChosenHidesTheStatusWindowThenAsks();
  void statusWindowLifecycle();
  void countWordsFromTheButtonAndTheMenu();
  void reconstructFromTheButtonAndTheMenu();
  void textFileProblemsComeInOneMessage();
  void refusedFilesGetAClearMessage();
  void replacingATextFileIsAskedWithNoAsTheDefault();
  void codePageAndStyleFontReachTheCommands();
  void analysisOptionTurnsCountWordsIntoTheAnalysis();
  void xliffChosenInOptionsGoesThereAndBack();
};

namespace {

// names: the drawings handled, each naming windows-1252; dots: the progress dots of each.
std::string expectedExtractionLog(const std::string& folder, const std::vector<std::string>& names,
                                  const std::vector<std::string>& dots) {
  // The heading stands once at the top, and one block per drawing follows. dots is read with the
  // same index as names, so it needs an entry for each drawing, an empty one where no dots appear.
  std::string log = "Extracting Text From File:\r\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Cuts the last four characters, so plan.DXF gives plan whatever the case of its extension.
    std::string base = shown(folder, names[i].substr(0, names[i].size() - 4));
    log += shown(folder, names[i]) + "\r\nTarget Files:\r\n";
    log += base + "-trans1.txt - Use this file to translate with your CAT\r\n";
    log += base + "-trans2.txt - Keep this file untouched\r\n";
    log += "Code page: windows-1252 (from the drawing)\r\n";
    log += dots[i] + "The target files were successfully created.\r\n\r\n";
  }
  return log;
}

}  // namespace

// Runs the same two drawings through the button and through the menu, in two folders with equal
// content. The logs may then differ in the folder alone, and the target files must match byte for
// byte.
void CommandsTest::extractFromTheButtonAndFromTheMenuGiveTheSameResult() {
  Desk desk;
  std::string viaMenu = desk.root.file("menu");
  std::filesystem::create_directory(viaMenu);
  for (const std::string& folder : {desk.work, viaMenu}) {
    desk.addDrawingTo(folder, textsDrawing(), "a4.dxf");
    desk.addDrawingTo(folder, sampleDrawing(), "plan.DXF");
    desk.addDrawingTo(folder, textsDrawing(), "mleader.dxf");
  }
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(main.drawingFolders->setPath(desk.work));
  QVERIFY(main.textFileFolders->setPath(desk.work));
  QCOMPARE(listed(main.drawingFiles), QStringList({"a4.dxf", "mleader.dxf", "plan.DXF"}));
  // The right list starts empty, so the names it shows after the run can have come from nowhere
  // but a refresh.
  QCOMPARE(listed(main.textFiles), QStringList());

  // Clicked in reverse order: the drawings are still handled in list order.
  selectEntries(main.drawingFiles, {"plan.DXF", "a4.dxf"});
  click(main.extractButton);
  StatusWindow* status = main.existingStatusWindow();
  QVERIFY(status != nullptr && status->isVisible());
  QVERIFY(status->closeButton->isVisible());
  QCOMPARE(status->windowTitle(), QString("Status window"));
  std::string log = status->log();
  QCOMPARE(log, expectedExtractionLog(desk.work, {"a4.dxf", "plan.DXF"}, {"..", ""}));
  // The log keeps CR LF line ends while the text widget gives back plain line feeds, so the
  // carriage returns are removed before the two are compared.
  QCOMPARE(status->logText->toPlainText(), QString::fromStdString(log).remove('\r'));
  QVERIFY(session.answers.seen.empty());
  // The right list was refreshed and now shows the new text files.
  QCOMPARE(listed(main.textFiles), QStringList({"a4-trans1.txt", "plan-trans1.txt"}));
  // mleader.dxf stands between the two chosen drawings in the list and was not selected, so it
  // must get no targets.
  QVERIFY(!std::filesystem::exists(desk.work + "/mleader-trans1.txt"));

  // The same choice through File > Extract Text From DXF, in another folder.
  QVERIFY(main.drawingFolders->setPath(viaMenu));
  selectEntries(main.drawingFiles, {"a4.dxf", "plan.DXF"});
  chooseMenu(main, Qt::Key_F, Qt::Key_E);
  QCOMPARE(main.existingStatusWindow()->log(),
           expectedExtractionLog(viaMenu, {"a4.dxf", "plan.DXF"}, {"..", ""}));
  // The files made by the button serve as the reference for those made through the menu.
  for (const char* file : {"a4-trans1.txt", "a4-trans2.txt", "plan-trans1.txt", "plan-trans2.txt"})
    QCOMPARE(readFile(viaMenu + "/" + file), readFile(desk.work + "/" + file));
}

// One answer settles the whole run. No for the first drawing cancels the rest as well, and Yes
// lets the rest go ahead.
void CommandsTest::overwriteQuestionAnsweredBothWays() {
  Desk desk;
  desk.addDrawing(sampleDrawing(), "plan.dxf");
  desk.addDrawing(textsDrawing(), "site.dxf");
  writeFile(desk.work + "/plan-trans2.txt", "old skeleton");  // one of the two targets suffices
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(main.drawingFolders->setPath(desk.work));

  // No for the first drawing: the second, without targets, is cancelled too and not asked about.
  session.answers.script = {QMessageBox::No};
  selectEntries(main.drawingFiles, {"plan.dxf", "site.dxf"});
  click(main.extractButton);
  QCOMPARE(session.answers.seen.size(), std::size_t(1));
  const BoxSeen& question = session.answers.seen[0];
  QCOMPARE(question.title, QString("Warning - File Exists"));
  QCOMPARE(question.text, QString("WARNING: One or both of the target file(s) already exist!\n"
                                  "Do you want to overwrite the file(s)?"));
  QCOMPARE(question.icon, QMessageBox::Warning);
  QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
  // Here just the skeleton file exists, and Yes is the default. When the text file itself is
  // there, the default is No, as a later test checks.
  QCOMPARE(question.defaultButton, QMessageBox::Yes);
  std::string log = main.existingStatusWindow()->log();
  // One heading line and six lines for each of the two drawings: 1 + 2 * 6 = 13. The six are the
  // drawing, "Target Files:", the two targets, the outcome and a blank line. A cancelled drawing
  // has no code page line.
  QCOMPARE(std::count(log.begin(), log.end(), '\n'), 13);
  QVERIFY(
      log.ends_with("-trans2.txt - Keep this file untouched\r\n"
                    "Action canceled - no files were overwritten.\r\n\r\n"));
  QCOMPARE(readFile(desk.work + "/plan-trans2.txt"), std::string("old skeleton"));
  // site.dxf had no targets in the way, so their absence shows that the No carried over to it.
  QVERIFY(!std::filesystem::exists(desk.work + "/site-trans1.txt"));

  // Yes replaces both files of the pair.
  session.answers = Answers{{QMessageBox::Yes}, {}};
  // Both drawings are still selected from the first run. The answers were reset just before, so
  // seen counts from zero again.
  click(main.extractButton);
  // Still one question, since site.dxf has no targets to overwrite.
  QCOMPARE(session.answers.seen.size(), std::size_t(1));
  QVERIFY(readFile(desk.work + "/plan-trans2.txt") != "old skeleton");
  QVERIFY(std::filesystem::exists(desk.work + "/site-trans1.txt"));
  QVERIFY(main.existingStatusWindow()->log().ends_with(
      "The target files were successfully created.\r\n\r\n"));
}

// Checks the order of events when nothing is selected: the status window must be gone before the
// message comes up. The state has to be read while the box is open, because afterwards the order
// can no longer be told.
void CommandsTest::nothingChosenHidesTheStatusWindowThenAsks() {
  Desk desk;
  desk.addDrawing(sampleDrawing(), "plan.dxf");
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(main.drawingFolders->setPath(desk.work));
  bool statusUpWhenAsked = true;
  // This takes the place of the session's own responder, so it has to record the box itself. Title
  // and text are all that is compared below, and the other fields get neutral values.
  main.messages().setResponder([&](QMessageBox& box) {
    statusUpWhenAsked = main.existingStatusWindow()->isVisible();
    session.answers.seen.push_back(
        BoxSeen{box.windowTitle(), box.text(), QMessageBox::NoIcon, {}, QMessageBox::NoButton});
    return QMessageBox::Ok;
  });
  chooseMenu(main, Qt::Key_F, Qt::Key_E);
  QCOMPARE(session.answers.seen.size(), std::size_t(1));
  QCOMPARE(session.answers.seen[0].title, QString("Lexdraft"));
  QCOMPARE(session.answers.seen[0].text,
           QString("Please select at least one file from the left-hand file list."));
  QVERIFY(!statusUpWhenAsked);
  // The heading is logged before the selection is found to be empty, and it outlives the hiding of
  // the window.
  QCOMPARE(main.existingStatusWindow()->log(), std::string("Extracting Text From File:\r\n"));
  // isVisibleTo tells whether the button would show if its window did. Plain isVisible would be
  // false here, as the window is hidden.
  QVERIFY(main.existingStatusWindow()->closeButton->isVisibleTo(main.existingStatusWindow()));
}

// Follows one status window from its first run through Close Window, a second run and the close
// box, to the new window that the next run makes.
void CommandsTest::statusWindowLifecycle() {
  Desk desk;
  desk.addDrawing(sampleDrawing(), "plan.dxf");
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(main.drawingFolders->setPath(desk.work));
  selectEntries(main.drawingFiles, {"plan.dxf"});

  // While the command runs the Close Window button is hidden.
  bool buttonShownWhileAsking = true;
  // An old target forces the overwrite question, which gives the test a moment in the middle of
  // the run at which to look at the button.
  writeFile(desk.work + "/plan-trans1.txt", "old");
  main.messages().setResponder([&](QMessageBox&) {
    buttonShownWhileAsking = main.existingStatusWindow()->closeButton->isVisible();
    return QMessageBox::Yes;
  });
  click(main.extractButton);
  // The flag starts as true, so it can be false here only if the question was asked and the button
  // was hidden at that time.
  QVERIFY(!buttonShownWhileAsking);
  StatusWindow* status = main.existingStatusWindow();
  QTRY_VERIFY(status->isActiveWindow() || status->isVisible());

  // Enter presses Close Window: the window goes, its log stays.
  status->activateWindow();
  // Activation arrives through the event loop, so the key waits until the window is really active.
  QVERIFY(QTest::qWaitForWindowActive(status));
  QTest::keyClick(status, Qt::Key_Return);
  QVERIFY(!status->isVisible());
  // Close Window hides the window without destroying it, so the pointer and the log stay usable
  // for the next run.
  QVERIFY(main.existingStatusWindow() == status);
  QVERIFY(status->log().starts_with("Extracting Text From File:\r\n"));

  // The next run replaces the log; the close box discards the window and its log. The old text
  // file again: the second run must write it anew, else the same log proves nothing.
  std::string first = status->log();
  writeFile(desk.work + "/plan-trans1.txt", "old");
  click(main.extractButton);
  QVERIFY(readFile(desk.work + "/plan-trans1.txt") != "old");
  QCOMPARE(status->log(), first);
  status->close();
  // Closing destroys the window, possibly only when the event loop runs again, hence the polling.
  // From here on status must not be used.
  QTRY_VERIFY(main.existingStatusWindow() == nullptr);
  main.messages().setResponder([&](QMessageBox&) {
    // The window is looked up at the time of the question, because the next run makes a new one
    // that does not exist yet when the responder is set.
    StatusWindow* fresh = main.existingStatusWindow();
    buttonShownWhileAsking = fresh->closeButton->isVisible();
    return QMessageBox::No;
  });
  click(main.extractButton);
  QVERIFY(!buttonShownWhileAsking);
  QVERIFY(main.existingStatusWindow()->log().ends_with(
      "Action canceled - no files were overwritten.\r\n\r\n"));
}

// Compares the window's log with the one that countSelection writes when called directly on the
// same folder and choice. The expected counts thus follow the sample drawings and need not be
// written down here.
void CommandsTest::countWordsFromTheButtonAndTheMenu() {
  Desk desk;
  desk.addDrawing(textsDrawing(), "a4.dxf");
  desk.addDrawing(sampleDrawing(), "plan.dxf");
  desk.addDrawing(textsDrawing(), "mleader.dxf");
  // This mirrors the left-hand list: all three drawings in list order, with the flag telling which
  // are selected. It has to match the selection made below.
  std::vector<FileEntry> chosen{{"a4.dxf", true}, {"mleader.dxf", false}, {"plan.dxf", true}};
  // What the command itself logs for the same choice and options.
  auto expectedLog = [&](const Options& options) {
    lexdraft::testing::RecordingInterface ui;
    countSelection(desk.work, chosen, options, CodePageChoice::fromDrawing(CodePage::windows1252()),
                   ",", ui);
    return ui.log;
  };

  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(main.drawingFolders->setPath(desk.work));
  // Selected in reverse order, while the log must follow the list.
  selectEntries(main.drawingFiles, {"plan.dxf", "a4.dxf"});
  click(main.countButton);
  std::string log = main.existingStatusWindow()->log();
  QVERIFY(log.starts_with("Counting Words Within Text From Files:\r\n" + shown(desk.work, "a4.dxf") + ".."));
  QVERIFY(log.find("   -   Word count: ") != std::string::npos);
  QVERIFY(log.find("Total Word count: ") != std::string::npos);
  // Default options are used for the expected log, so this also checks that a fresh window starts
  // with the same defaults.
  QCOMPARE(log, expectedLog(Options{}));
  QVERIFY(main.existingStatusWindow()->isVisible());
  QVERIFY(main.existingStatusWindow()->closeButton->isVisible());

  // An Options change counts at once, before Apply Changes; the menu entry runs the same command.
  chooseMenu(main, Qt::Key_S, Qt::Key_O);
  // One click switches the option off, which corresponds to the mtext = 0 set for the expected
  // log.
  click(main.setupDialog().mtext);
  chooseMenu(main, Qt::Key_F, Qt::Key_C);
  Options noMText;
  noMText.mtext = 0;
  QCOMPARE(main.existingStatusWindow()->log(), expectedLog(noMText));
  // The drawings hold text that this option governs. If the two logs were equal, the comparison
  // above would not show that the option had any effect.
  QVERIFY(main.existingStatusWindow()->log() != log);
  QVERIFY(session.answers.seen.empty());
}

namespace {

// base is the shared beginning of the three names: plan-trans gives plan-trans1.txt,
// plan-trans2.txt and plan-trans.dxf. outcome may run over several lines but comes without its
// last line end.
std::string expectedJoinLog(const std::string& folder, const std::string& base,
                            const std::string& outcome) {
  std::string pair = shown(folder, base);
  return "Joining DXF From Files:\r\n" + pair + "1.txt\r\n" + pair + "2.txt\r\nTarget file:\r\n" +
         pair + ".dxf - Use this with AutoCAD or Compatible Software to finalize editing\r\n" +
         outcome + "\r\n\r\n";
}

// The text file's content as UTF-8, and back.
std::string textOf(const std::string& path) {
  return lexdraft::testing::fromUtf16le(readFile(path));
}
// Stands in for the translator: replaces the first occurrence of from and writes the file back as
// UTF-16. The new text may be longer or shorter than the old.
void translate(const std::string& path, const std::string& from, const std::string& to) {
  std::string text = textOf(path);
  std::size_t at = text.find(from);
  // A failed check leaves this function but not the test that called it. The test is marked as
  // failed and carries on with the file unchanged.
  QVERIFY2(at != std::string::npos, from.c_str());
  text.replace(at, from.size(), to);
  writeFile(path, lexdraft::testing::utf16le(text));
}

}  // namespace

// Goes the whole way round: extract, translate, re-construct, then a second run that is refused,
// and a run with nothing selected.
void CommandsTest::reconstructFromTheButtonAndTheMenu() {
  Desk desk;
  desk.addDrawing(sampleDrawing(), "plan.dxf");
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(main.drawingFolders->setPath(desk.work));
  selectEntries(main.drawingFiles, {"plan.dxf"});
  click(main.extractButton);
  click(main.samePathButton);  // "< Same Path": the right list shows the new text file
  QCOMPARE(listed(main.textFiles), QStringList({"plan-trans1.txt"}));

  // Translated, with the replacement font of the right browser.
  translate(desk.work + "/plan-trans1.txt", "Kitchen\r\n",
            "K\xC3\xBC"
            "che\r\n");
  // The check box comes first, since the font name box takes no keys until it is enabled.
  click(main.replaceFont);
  QTest::keyClicks(main.replacementFontName, "SimSun");
  selectEntries(main.textFiles, {"plan-trans1.txt"});
  click(main.rebuildButton);
  QCOMPARE(main.existingStatusWindow()->log(),
           expectedJoinLog(desk.work, "plan-trans",
                           "Code page: windows-1252 (from the drawing)\r\n"
                           "Font codes changed: 1, text styles changed: 0\r\n"
                           "DXF File successfully created!"));
  QVERIFY(session.answers.seen.empty());
  std::string drawing = readFile(desk.work + "/plan-trans.dxf");
  QVERIFY(drawing.find("\r\nK\xFC"
                       "che\r\n") != std::string::npos);  // windows-1252 for AC1015
  // Only the font name inside the code changes from Arial to SimSun. The settings after it,
  // b1|i0|c0|p34, stay as they were.
  QVERIFY(drawing.find("{\\fSimSun|b1|i0|c0|p34;Notes}") != std::string::npos);
  QVERIFY(drawing.find("\\fArial") == std::string::npos);
  // The backup file is there after this first run, although no plan-trans.dxf existed before it.
  QVERIFY(std::filesystem::exists(desk.work + "/plan-trans.bak"));
  // The file lists are not refreshed by re-construction.
  QCOMPARE(main.drawingFiles->count(), 1);

  // File > Re-Construct DXF runs the same command: the target exists now, and No keeps it.
  session.answers = Answers{{QMessageBox::No}, {}};
  chooseMenu(main, Qt::Key_F, Qt::Key_R);
  QCOMPARE(session.answers.seen.size(), std::size_t(1));
  QCOMPARE(session.answers.seen[0].title, QString("Warning - File Exists"));
  QCOMPARE(session.answers.seen[0].text,
           QString("WARNING: Target file already exists!\nDo you want to overwrite it?"));
  QCOMPARE(session.answers.seen[0].icon, QMessageBox::Warning);
  QCOMPARE(session.answers.seen[0].defaultButton, QMessageBox::Yes);
  // The cancelled run stops before it names a code page or counts fonts, so its outcome is a
  // single line.
  QCOMPARE(main.existingStatusWindow()->log(),
           expectedJoinLog(desk.work, "plan-trans", "Action canceled - File was not overwritten."));
  QCOMPARE(readFile(desk.work + "/plan-trans.dxf"), drawing);

  // Nothing chosen on the right.
  main.textFiles->clearSelection();
  session.answers = Answers{};
  click(main.rebuildButton);
  QCOMPARE(session.answers.seen.size(), std::size_t(1));
  QCOMPARE(session.answers.seen[0].text,
           QString("Please select at least one file from the right-hand file list."));
  QVERIFY(!main.existingStatusWindow()->isVisible());
}

// Damages one text file in three ways at once and expects one message box, a finished drawing and
// a closing summary with each count at 1.
void CommandsTest::textFileProblemsComeInOneMessage() {
  Desk desk;
  desk.addDrawing(textsDrawing(), "a4.dxf");
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(main.drawingFolders->setPath(desk.work));
  QVERIFY(main.textFileFolders->setPath(desk.work));
  selectEntries(main.drawingFiles, {"a4.dxf"});
  click(main.extractButton);

  // A CAT tool damaged the first identifier, a translator broke a text over two lines (a lone
  // LF, as Shift+Enter gives) and pasted an entry twice. Only the damaged identifier's place is
  // lost; all of it comes in one message.
  const std::string textFile = shown(desk.work, "a4-trans1.txt");
  // Takes one # from the front, so the identifier can no longer be recognised and its segment
  // counts as missing.
  translate(textFile, "##000001##", "#000001##");
  // The new half goes in front of the existing text, so entry 3 now runs over two lines and must
  // come out as "First half " and the old text on one.
  translate(textFile, "##000003##\r\n", "##000003##\r\nFirst half\n");
  std::string text = textOf(textFile);
  std::size_t fifth = text.find("##000005##");
  std::size_t sixth = text.find("##000006##");
  // The copied piece runs from ##000005## up to ##000006##, that is the identifier with its text.
  // It lands at the end of the file, so the original stays the first of the two.
  writeFile(textFile, lexdraft::testing::utf16le(text + text.substr(fifth, sixth - fifth)));
  selectEntries(main.textFiles, {"a4-trans1.txt"});
  click(main.rebuildButton);
  QCOMPARE(session.answers.seen.size(), std::size_t(1));
  QCOMPARE(session.answers.seen[0].title, QString("Lexdraft"));
  // This local name hides the function shown for the rest of the test, which is why the paths
  // below are built from desk.work.
  const QString shown = session.answers.seen[0].text;
  QVERIFY2(shown.startsWith(q(textFile + ":\n\n")), qPrintable(shown));
  QVERIFY2(shown.contains("Error in file: wrong structure or corrupted identifier ##000001##\n"),
           qPrintable(shown));
  QVERIFY2(
      shown.contains("Identifiers standing twice, the first one used (1):\n##000005## at line"),
      qPrintable(shown));
  QVERIFY2(shown.contains("Texts on several lines, joined with one space (1):\n##000003## at line"),
           qPrintable(shown));
  // None of the three problems stops the run: the drawing is written all the same.
  QVERIFY(std::filesystem::exists(desk.work + "/a4-trans.dxf"));
  QVERIFY(readFile(desk.work + "/a4-trans.dxf").find("First half ") != std::string::npos);
  QVERIFY(main.existingStatusWindow()->isVisible());
  QVERIFY(main.existingStatusWindow()->log().ends_with(
      "DXF File created, but 1 segment(s) were missing from the text file.\r\n"
      "1 segment(s) stood on several lines, joined with one space.\r\n"
      "1 identifier(s) stood twice; the first of each was used.\r\n\r\n"));
}

// Two kinds of wrong input are turned down with one message each and no drawing: a text file in
// the wrong encoding, and the skeleton in place of the text file.
void CommandsTest::refusedFilesGetAClearMessage() {
  Desk desk;
  desk.addDrawing(textsDrawing(), "a4.dxf");
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(main.drawingFolders->setPath(desk.work));
  QVERIFY(main.textFileFolders->setPath(desk.work));
  selectEntries(main.drawingFiles, {"a4.dxf"});
  click(main.extractButton);

  // Saved in a code page: no identifier is left to find.
  const std::string textFile = shown(desk.work, "a4-trans1.txt");
  // The content is single bytes and no longer UTF-16. The \xE9 followed by a line end is not valid
  // UTF-8 either, so neither Unicode reading fits.
  writeFile(textFile, "##000001##\r\nCaf\xE9\r\n");
  selectEntries(main.textFiles, {"a4-trans1.txt"});
  click(main.rebuildButton);
  QCOMPARE(session.answers.seen.size(), std::size_t(1));
  QCOMPARE(session.answers.seen[0].text,
           q(textFile + ": holds no segment identifiers: save it as Unicode (UTF-16 or UTF-8) in "
                        "your CAT tool"));
  QVERIFY(!std::filesystem::exists(desk.work + "/a4-trans.dxf"));

  // The skeleton chosen under a wider pattern.
  session.answers = Answers{};
  // The usual pattern of the right-hand list does not show skeleton files, so it has to be widened
  // before one can be selected.
  main.textFiles->setPattern("*.txt");
  selectEntries(main.textFiles, {"a4-trans2.txt"});
  click(main.rebuildButton);
  QCOMPARE(session.answers.seen.size(), std::size_t(1));
  QVERIFY2(session.answers.seen[0].text.startsWith(
               q(shown(desk.work, "a4-trans2.txt") + ": this is the skeleton file of a pair")),
           qPrintable(session.answers.seen[0].text));
  // The message ends with the name of the file to choose instead.
  QVERIFY(session.answers.seen[0].text.endsWith("a4-trans1.txt"));
  QVERIFY(!std::filesystem::exists(desk.work + "/a4-trans.dxf"));
}

// Here the text file itself is in the way. No answer is scripted, so the default button decides,
// and the untouched content shows that the default protects a translation.
void CommandsTest::replacingATextFileIsAskedWithNoAsTheDefault() {
  Desk desk;
  desk.addDrawing(textsDrawing(), "a4.dxf");
  writeFile(desk.work + "/a4-trans1.txt", "days of translation");
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(main.drawingFolders->setPath(desk.work));
  selectEntries(main.drawingFiles, {"a4.dxf"});
  click(main.extractButton);  // the box gets its default button
  QCOMPARE(session.answers.seen.size(), std::size_t(1));
  QCOMPARE(session.answers.seen[0].title, QString("Warning - File Exists"));
  QCOMPARE(session.answers.seen[0].defaultButton, QMessageBox::No);
  QCOMPARE(readFile(desk.work + "/a4-trans1.txt"), std::string("days of translation"));
  QVERIFY(main.existingStatusWindow()->log().ends_with(
      "Action canceled - no files were overwritten.\r\n\r\n"));
}

// Follows two settings from their controls into the commands: the code page from the options
// dialog, and the style font file from the main window.
void CommandsTest::codePageAndStyleFontReachTheCommands() {
  Desk desk;
  desk.addDrawing(sampleDrawing(), "plan.dxf");
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(main.drawingFolders->setPath(desk.work));
  QVERIFY(main.textFileFolders->setPath(desk.work));
  OptionsDialog& options = main.setupDialog();
  // The entry is found by the data stored with it and not by its visible text. The choice counts
  // at once, without Apply Changes.
  options.codePage->setCurrentIndex(options.codePage->findData(QString("windows-1251")));
  selectEntries(main.drawingFiles, {"plan.dxf"});
  click(main.extractButton);
  // The log says "given" for a chosen code page and "from the drawing" for one that was read, so
  // this shows that the choice won.
  QVERIFY(main.existingStatusWindow()->log().find("\r\nCode page: windows-1251 (given)\r\n") !=
          std::string::npos);

  QCOMPARE(main.styleFontLabel->text(), QString("Style Font File:"));
  QTest::keyClicks(main.styleFontFile, "simsun.ttc");
  QCOMPARE(main.currentOptions().styleFontFile, std::string("simsun.ttc"));
  main.textFiles->refresh();
  selectEntries(main.textFiles, {"plan-trans1.txt"});
  click(main.rebuildButton);
  std::string log = main.existingStatusWindow()->log();
  // The search text stops before the number of changed styles, which leaves that number open. No
  // font codes change, as the replacement font is not switched on.
  QVERIFY2(log.find("\r\nCode page: windows-1251 (given)\r\nFont codes changed: 0, text styles "
                    "changed: ") != std::string::npos,
           log.c_str());
  // In a DXF text style, group code 3 holds the font file, so the name has to be the value right
  // after that code.
  QVERIFY(readFile(desk.work + "/plan-trans.dxf").find("\r\n  3\r\nsimsun.ttc\r\n") !=
          std::string::npos);
}

// Takes the analysis option through Cancel, Apply, the CSV offer, a failing drawing, switching it
// off and a second session. The expected log and CSV come from one direct call of
// analyseSelection.
void CommandsTest::analysisOptionTurnsCountWordsIntoTheAnalysis() {
  Desk desk;
  desk.addDrawing(textsDrawing(), "a4.dxf");
  desk.addDrawing(textsDrawing(), "a3.dxf");
  // List order, a3 before a4, although the drawings were added the other way round. It decides
  // which of the two counts as the repetition.
  const std::vector<FileEntry> chosen{{"a3.dxf", true}, {"a4.dxf", true}};
  lexdraft::testing::RecordingInterface expected;
  const AnalysisResult analysed =
      analyseSelection(desk.work, chosen, Options{},
                       CodePageChoice::fromDrawing(CodePage::windows1252()), ",", expected);
  // Both drawings hold the same text, so all of the second one repeats the first. This makes sure
  // that the reference has figures across drawings to show.
  QCOMPARE(analysed.drawings[1].figures.repeatedAcross, analysed.drawings[0].figures.all);

  const std::string csvPath = desk.root.file("quote.csv");
  {
    Session session(desk.setup());
    MainWindow& main = *session.main;
    std::vector<std::string> suggested;
    // Takes the place of the save dialog: it notes the suggested path and returns another one, so
    // the suggestion and the place of saving can be checked apart.
    main.setSavePathChooser([&](const std::string& path) {
      suggested.push_back(path);
      return csvPath;
    });
    QVERIFY(main.drawingFolders->setPath(desk.work));
    selectEntries(main.drawingFiles, {"a3.dxf", "a4.dxf"});
    chooseMenu(main, Qt::Key_S, Qt::Key_O);
    OptionsDialog& options = main.setupDialog();
    QCOMPARE(options.analysis->text(), QString("Analysis"));
    QCOMPARE(options.analysis->value(), 0);
    click(options.analysis);
    click(options.cancelButton);
    // Cancel brings back the value that the dialog had when it was opened.
    QCOMPARE(options.analysis->value(), 0);
    chooseMenu(main, Qt::Key_S, Qt::Key_O);
    click(options.analysis);
    click(options.applyButton);
    // Apply writes the setting to the file at once, without waiting for the program to end.
    QVERIFY(readFile(desk.program + "/lexdraft.ini").find("analysis=1\r\n") != std::string::npos);

    // Offered as CSV: No saves nothing, Yes asks where and saves there.
    session.answers.script = {QMessageBox::No, QMessageBox::Yes};
    click(main.countButton);
    QCOMPARE(main.existingStatusWindow()->log(), expected.log);
    // The analysis is laid out in columns, which wrapped lines would break up.
    QCOMPARE(main.existingStatusWindow()->logText->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(session.answers.seen.size(), std::size_t(1));
    QCOMPARE(session.answers.seen[0].text,
             QString("Save the analysis as a CSV file for a spreadsheet?"));
    QCOMPARE(session.answers.seen[0].defaultButton, QMessageBox::No);
    // After No the chooser is never called. The second run uses the scripted Yes and so adds the
    // one path checked below.
    QVERIFY(suggested.empty());
    chooseMenu(main, Qt::Key_F, Qt::Key_C);
    // The suggestion lies beside the drawings, while the file is saved at csvPath, the path that
    // the chooser returned.
    QCOMPARE(suggested, std::vector<std::string>{shown(desk.work, "analysis.csv")});
    QCOMPARE(readFile(csvPath), analysisCsv(analysed));

    // A drawing that fails is reported and listed; the others are still analysed and offered.
    writeFile(desk.work + "/broken.dxf", std::string("AC1015\0\0binary", 14));
    // The list does not notice the new file by itself, and it has to show the file before it can
    // be selected.
    main.drawingFiles->refresh();
    selectEntries(main.drawingFiles, {"a3.dxf", "broken.dxf"});
    click(main.countButton);
    // seen keeps growing in this session: one question from each of the two earlier runs, then the
    // error and the question of this run, 1 + 1 + 2 = 4. The script is used up, so these last two
    // boxes get their default buttons.
    QCOMPARE(session.answers.seen.size(), std::size_t(4));
    QVERIFY(session.answers.seen[2].text.contains("broken.dxf"));
    QCOMPARE(session.answers.seen[3].text,
             QString("Save the analysis as a CSV file for a spreadsheet?"));
    const std::string log = main.existingStatusWindow()->log();
    QVERIFY2(log.find("\r\nbroken.dxf    Not counted\r\n") != std::string::npos, log.c_str());
    QVERIFY(log.find("\r\na3.dxf   ") != std::string::npos);

    // The plain count's log wraps again.
    chooseMenu(main, Qt::Key_S, Qt::Key_O);
    // Switched off without Apply, so lexdraft.ini keeps analysis=1. The second session below
    // relies on that.
    click(options.analysis);
    selectEntries(main.drawingFiles, {"a3.dxf"});
    click(main.countButton);
    QVERIFY(main.existingStatusWindow()->log().starts_with("Counting Words"));
    QCOMPARE(main.existingStatusWindow()->logText->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  }
  // Kept for the next run, in lexdraft.ini: last.txt keeps its seven lines.
  Session next(desk.setup());
  // A new session on the same Desk reads the value that Apply had saved, not the later change that
  // was never applied.
  QCOMPARE(next.main->setupDialog().analysis->value(), 1);
  QCOMPARE(readFile(desk.program + "/last.txt").find("analysis"), std::string::npos);
}

// Options > Translation file: XLIFF 1.2 gives plan.xlf, which the right-hand list shows and
// Re-Construct DXF takes.
void CommandsTest::xliffChosenInOptionsGoesThereAndBack() {
  // The same round trip as with text files, but through one XLIFF file, followed by a preview of
  // the finished drawing.
  Desk desk;
  desk.addDrawing(sampleDrawing(), "plan.dxf");
  Session session(desk.setup());
  MainWindow& main = *session.main;
  main.setupDialog().translationFileChoice->setCurrentIndex(1);
  QVERIFY(main.drawingFolders->setPath(desk.work));
  selectEntries(main.drawingFiles, {"plan.dxf"});
  click(main.extractButton);
  QVERIFY(main.existingStatusWindow()->log().find(
              shown(desk.work, "plan.xlf") + " - Use this file to translate with your CAT") !=
          std::string::npos);
  click(main.samePathButton);
  // The exact list also shows that no plan-trans1.txt was written beside the XLIFF file.
  QCOMPARE(listed(main.textFiles), QStringList({"plan.xlf"}));

  std::string xml = readFile(desk.work + "/plan.xlf");
  // The closing target tag is part of the search, so the source text of the same segment stays
  // untouched.
  const std::string from = "\">Kitchen</target>";
  const std::size_t at = xml.find(from);
  QVERIFY(at != std::string::npos);
  xml.replace(at, from.size(), "\">K\xC3\xBC" "che</target>");
  writeFile(desk.work + "/plan.xlf", xml);
  selectEntries(main.textFiles, {"plan.xlf"});
  click(main.rebuildButton);
  const std::string log = main.existingStatusWindow()->log();
  QVERIFY2(log.find("DXF File successfully created!") != std::string::npos, log.c_str());
  QVERIFY(session.answers.seen.empty());
  // The UTF-8 letter of the XML must arrive as the single byte FC of windows-1252. The drawing has
  // the same name as on the way through text files.
  QVERIFY(readFile(desk.work + "/plan-trans.dxf").find("\r\nK\xFC" "che\r\n") !=
          std::string::npos);

  // Preview takes the XLIFF file's drawing.
  click(main.existingStatusWindow()->closeButton);
  selectEntries(main.textFiles, {"plan.xlf"});
  click(main.previewButton);
  QVERIFY(main.previewWindow() != nullptr);
  // The selected file is plan.xlf, but the title names the drawing that was made from it.
  QCOMPARE(main.previewWindow()->windowTitle(), QString("Preview - plan-trans.dxf"));
  QVERIFY(session.answers.seen.empty());
}

}  // namespace lexdraft::gui::testing

// Supplies main with a QApplication and runs the slots. The moc file has to be included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(lexdraft::gui::testing::CommandsTest)
#include "commands_test.moc"
