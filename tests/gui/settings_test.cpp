// The Options dialog and the settings file as the user meets them: Apply Changes, Cancel, the
// close box, and the folders and flags that come back at the next start.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "commands/count_command.h"
#include "gui/check_box.h"
#include "gui/file_list.h"
#include "gui/folder_list.h"
#include "gui/options_dialog.h"
#include "gui/status_window.h"
#include "gui_test_support.h"

namespace lexdraft::gui::testing {

class SettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void firstStartCreatesTheFileAndClosingWritesIt();
  void applyCancelAndTheCloseBox();
  void foldersAndFlagsComeBackAtTheNextStart();
  void codePageIsKeptBesideTheSettingsFile();
  void translationFileIsKeptBesideTheSettingsFile();
};

namespace {

std::string lines(const std::vector<std::string>& items) {
  return lexdraft::testing::crlfLines(items);
}

}  // namespace

void SettingsTest::firstStartCreatesTheFileAndClosingWritesIt() {
  Desk desk;
  std::string file = desk.program + "/last.txt";
  {
    Session session(desk.setup());
    // Both browsers open in the user's home folder.
    QCOMPARE(readFile(file), lines({desk.home, desk.home, " 1 ", " 1 ", " 1 ", " 0 ", " 0 "}));
    QCOMPARE(session.main->drawingFolders->path(), desk.home);
    QCOMPARE(session.main->textFileFolders->path(), desk.home);
    // Closing writes the file even when nothing changed.
    std::filesystem::remove(file);
    chooseMenu(*session.main, Qt::Key_F, Qt::Key_X);
    QVERIFY(!session.main->isVisible());
    QCOMPARE(readFile(file), lines({desk.home, desk.home, " 1 ", " 1 ", " 1 ", " 0 ", " 0 "}));
  }
}

void SettingsTest::applyCancelAndTheCloseBox() {
  Desk desk;
  std::string file = desk.program + "/last.txt";
  writeFile(file, lines({desk.work, desk.work, " 1 ", " 1 ", " 1 ", " 0 ", " 2 "}));
  Session session(desk.setup());
  MainWindow& main = *session.main;
  OptionsDialog& options = main.setupDialog();
  QVERIFY(!options.isVisible());
  QCOMPARE(options.windowTitle(), QString("Options"));
  QCOMPARE(options.objectsFrame->title(), QString("Extract Text From DXF Objects "));

  // Setup > Options, untick MTEXT: in force at once, before Apply Changes.
  chooseMenu(main, Qt::Key_S, Qt::Key_O);
  QVERIFY(options.isVisible());
  QVERIFY(main.isEnabled());
  click(options.mtext);
  QCOMPARE(main.currentOptions().mtext, 0);
  QCOMPARE(readFile(file), lines({desk.work, desk.work, " 1 ", " 1 ", " 1 ", " 0 ", " 2 "}));
  // Enter presses Apply Changes: the file holds the applied state, the reserved value unchanged.
  options.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&options));
  QTest::keyClick(&options, Qt::Key_Return);
  QVERIFY(!options.isVisible());
  QCOMPARE(readFile(file), lines({desk.work, desk.work, " 1 ", " 0 ", " 1 ", " 0 ", " 2 "}));

  // Reopen, untick DTEXT and AcDbMLeader, Cancel: DTEXT comes back, the leader box does not.
  std::filesystem::remove(file);
  chooseMenu(main, Qt::Key_S, Qt::Key_O);
  click(options.dtext);
  click(options.leader);
  click(options.cancelButton);
  QVERIFY(!options.isVisible());
  QCOMPARE(main.currentOptions().mtext, 0);
  QCOMPARE(main.currentOptions().dtext, 1);
  QCOMPARE(main.currentOptions().leader, 0);
  QVERIFY(!std::filesystem::exists(file));  // Cancel writes nothing

  // The close box cancels too, and does not close the dialog for good.
  chooseMenu(main, Qt::Key_S, Qt::Key_O);
  click(options.otherObjects);
  click(options.ignoreWordsWithDigits);
  QCOMPARE(main.currentOptions().otherObjects, 1);
  options.close();
  QVERIFY(!options.isVisible());
  QCOMPARE(main.currentOptions().otherObjects, 0);
  QCOMPARE(main.currentOptions().ignoreWordsWithDigits, 1);
  QVERIFY(!std::filesystem::exists(file));
  chooseMenu(main, Qt::Key_S, Qt::Key_O);
  QVERIFY(options.isVisible());
  QCOMPARE(main.findChildren<OptionsDialog*>().size(), 1);
  click(options.cancelButton);
}

void SettingsTest::foldersAndFlagsComeBackAtTheNextStart() {
  Desk desk;
  std::string comma = desk.work + "/Smith, John";
  // Windows forbids quotes in names: brackets there.
  std::string right =
      desk.work + (lexdraft::testing::kOnWindows ? "/right [side]" : "/right \"side\"");
  std::filesystem::create_directory(comma);
  std::filesystem::create_directory(right);
  std::filesystem::copy_file(textsDrawing(), comma + "/plan.dxf");
  {
    Session session(desk.setup());
    MainWindow& main = *session.main;
    QVERIFY(main.drawingFolders->setPath(comma));
    QVERIFY(main.textFileFolders->setPath(right));
    chooseMenu(main, Qt::Key_S, Qt::Key_O);
    click(main.setupDialog().otherObjects);
    click(main.setupDialog().ignoreWordsWithDigits);
    click(main.includeCoordinates);  // not saved
    main.close();
  }
  QCOMPARE(readFile(desk.program + "/last.txt"),
           lines({comma, right, " 0 ", " 1 ", " 1 ", " 1 ", " 0 "}));

  // A hand-edited " 2 " grays MTEXT, which the commands then treat as off.
  std::string text = readFile(desk.program + "/last.txt");
  text.replace(text.find(" 1 "), 3, " 2 ");
  writeFile(desk.program + "/last.txt", text);
  Session next(desk.setup());
  MainWindow& main = *next.main;
  QCOMPARE(main.drawingFolders->path(), comma);
  QCOMPARE(main.textFileFolders->path(), right);
  QCOMPARE(listed(main.drawingFiles), QStringList({"plan.dxf"}));
  Options options = main.currentOptions();
  QCOMPARE(options.ignoreWordsWithDigits, 0);
  QCOMPARE(options.mtext, 2);
  QCOMPARE(main.setupDialog().mtext->checkState(), Qt::PartiallyChecked);
  QCOMPARE(options.otherObjects, 1);
  QCOMPARE(options.includeCoordinates, 0);
  QCOMPARE(options.leader, 1);
  // A command run sees MTEXT off: the log is that of the same options with MTEXT unticked.
  // "All Other Objects" would take every text, so it is unticked first.
  chooseMenu(main, Qt::Key_S, Qt::Key_O);
  click(main.setupDialog().otherObjects);
  click(main.setupDialog().applyButton);
  QCOMPARE(main.currentOptions().mtext, 2);
  auto countLog = [&](int mtext) {
    Options chosen = options;
    chosen.otherObjects = 0;
    chosen.mtext = mtext;
    lexdraft::testing::RecordingInterface ui;
    countSelection(comma, {{"plan.dxf", true}}, chosen,
                   CodePageChoice::fromDrawing(CodePage::windows1252()), ",", ui);
    return ui.log;
  };
  QVERIFY(countLog(0) != countLog(1));
  selectEntries(main.drawingFiles, {"plan.dxf"});
  click(main.countButton);
  QCOMPARE(main.existingStatusWindow()->log(), countLog(0));

  // A saved folder that is gone leaves the list at the home folder, without a message.
  next.main->close();
  std::filesystem::remove_all(right);
  Session third(desk.setup());
  QCOMPARE(third.main->textFileFolders->path(), desk.home);
  QVERIFY(third.answers.seen.empty());
}

void SettingsTest::codePageIsKeptBesideTheSettingsFile() {
  Desk desk;
  const std::string ini = desk.program + "/lexdraft.ini";
  auto choose = [](OptionsDialog& options, const char* name) {
    options.codePage->setCurrentIndex(options.codePage->findData(QString(name)));
  };
  {
    Session session(desk.setup());
    MainWindow& main = *session.main;
    OptionsDialog& options = main.setupDialog();
    QCOMPARE(options.codePageFrame->title(), QString("Drawings up to AC1018"));
    QCOMPARE(options.codePage->currentText(), QString("From the drawing"));
    QVERIFY(!main.currentCodePages().given);
    QCOMPARE(main.currentCodePages().fallback.name(), std::string("windows-1252"));

    // In force at once; Cancel puts it back.
    chooseMenu(main, Qt::Key_S, Qt::Key_O);
    choose(options, "windows-1251");
    QCOMPARE(main.currentCodePages().given->name(), std::string("windows-1251"));
    click(options.cancelButton);
    QVERIFY(!main.currentCodePages().given);
    QVERIFY(!std::filesystem::exists(ini));

    // Apply Changes writes it; other lines of the file stay, last.txt keeps its seven lines.
    writeFile(ini, "geometry=1,2,3,4\r\n");
    chooseMenu(main, Qt::Key_S, Qt::Key_O);
    choose(options, "windows-936");
    click(options.applyButton);
    QCOMPARE(readFile(ini),
             lines({"geometry=1,2,3,4", "codepage=windows-936", "analysis=0",
                    "translationfile=pair"}));
    QCOMPARE(readFile(desk.program + "/last.txt"),
             lines({desk.home, desk.home, " 1 ", " 1 ", " 1 ", " 0 ", " 0 "}));
  }
  {
    Session next(desk.setup());
    QCOMPARE(next.main->setupDialog().codePage->currentText(),
             QString("windows-936 (Chinese Simplified)"));
    QCOMPARE(next.main->currentCodePages().given->name(), std::string("windows-936"));
    choose(next.main->setupDialog(), "");
    next.main->close();  // closing writes it too, with the window's place
    const QRect place = next.main->geometry();
    QCOMPARE(readFile(ini),
             lines({"geometry=1,2,3,4", "codepage=drawing", "analysis=0", "translationfile=pair",
                    QString("window=%1,%2,%3,%4")
                        .arg(place.x())
                        .arg(place.y())
                        .arg(place.width())
                        .arg(place.height())
                        .toStdString(),
                    "maximized=0"}));
  }
  // A name no converter has, written by hand: each drawing's own again.
  writeFile(ini, "codepage=no-such-page\r\n");
  Session third(desk.setup());
  QCOMPARE(third.main->setupDialog().codePage->currentText(), QString("From the drawing"));
}

void SettingsTest::translationFileIsKeptBesideTheSettingsFile() {
  Desk desk;
  const std::string ini = desk.program + "/lexdraft.ini";
  {
    Session session(desk.setup());
    MainWindow& main = *session.main;
    OptionsDialog& options = main.setupDialog();
    QCOMPARE(options.translationFileLabel->text(), QString("Translation file:"));
    QStringList items;
    for (int i = 0; i < options.translationFileChoice->count(); ++i)
      items << options.translationFileChoice->itemText(i);
    QCOMPARE(items, QStringList({"Text pair", "XLIFF 1.2", "XLIFF 2.1"}));
    QCOMPARE(main.currentOptions().translationFile, TranslationFile::TextPair);

    // In force at once; Cancel puts it back; Apply Changes writes it.
    chooseMenu(main, Qt::Key_S, Qt::Key_O);
    options.translationFileChoice->setCurrentIndex(2);
    QCOMPARE(main.currentOptions().translationFile, TranslationFile::Xliff21);
    click(options.cancelButton);
    QCOMPARE(main.currentOptions().translationFile, TranslationFile::TextPair);
    chooseMenu(main, Qt::Key_S, Qt::Key_O);
    options.translationFileChoice->setCurrentIndex(1);
    click(options.applyButton);
    QCOMPARE(readFile(ini), lines({"codepage=drawing", "analysis=0", "translationfile=xliff"}));
  }
  {
    Session next(desk.setup());
    QCOMPARE(next.main->setupDialog().translationFileChoice->currentText(), QString("XLIFF 1.2"));
    QCOMPARE(next.main->currentOptions().translationFile, TranslationFile::Xliff12);
  }
  // A word this program does not know: the text pair.
  writeFile(ini, "translationfile=tmx\r\n");
  Session third(desk.setup());
  QCOMPARE(third.main->currentOptions().translationFile, TranslationFile::TextPair);
}

}  // namespace lexdraft::gui::testing

QTEST_MAIN(lexdraft::gui::testing::SettingsTest)
#include "settings_test.moc"
