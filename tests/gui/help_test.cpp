// Hand-offs to the desktop: "Open with MS Word", the manual, the support page and the About box.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "gui/about_box.h"
#include "gui/file_list.h"
#include "gui/folder_list.h"
#include "gui/status_window.h"
#include "gui_test_support.h"

namespace lexdraft::gui::testing {

class HelpTest : public QObject {
  Q_OBJECT

 private slots:
  void openWithWordCopiesAndHandsOverInListOrder();
  void openWithWordWithNothingChosen();
  void documentationAndSupportOpenOnTheDesktop();
  void aboutBoxKeepsItsTextUntilClosed();
};

namespace {

// Both Word tests compare the box text with this in full, so the line breaks count as well as the
// words.
const QString kNote =
    "Please note that a .doc (MS-Word) copy of your file(s) will be created.\n"
    "When you finish the translation, you would need to save it\n"
    "in Unicode text format again overwriting the original text file.";

// QUrl equality includes the scheme, so an expected path has to become a file URL before it can
// match an opened one.
QUrl fileUrl(const std::string& path) {
  return QUrl::fromLocalFile(q(path));
}

}  // namespace

void HelpTest::openWithWordCopiesAndHandsOverInListOrder() {
  Desk desk;
  writeFile(desk.work + "/b-trans1.txt", "bee");
  writeFile(desk.work + "/a-trans1.txt", "ay");
  writeFile(desk.work + "/c-trans1.txt", "sea");
  // Occupies the target name beforehand, so the later check for "bee" proves that an existing .doc
  // is overwritten.
  writeFile(desk.work + "/b-trans1.doc", "an older copy");
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(main.textFileFolders->setPath(desk.work));
  selectEntries(main.textFiles, {"c-trans1.txt", "b-trans1.txt"});
  click(main.openInWordButton);
  QCOMPARE(session.answers.seen.size(), std::size_t(1));
  QCOMPARE(session.answers.seen[0].text, kNote);
  QCOMPARE(session.answers.seen[0].title, QString("Lexdraft"));
  // Chosen as c then b but opened as b then c: the list's order decides, not the order of
  // selection.
  QCOMPARE(session.opened, (std::vector<QUrl>{fileUrl(desk.work + "/b-trans1.doc"),
                                              fileUrl(desk.work + "/c-trans1.doc")}));
  QCOMPARE(readFile(desk.work + "/b-trans1.doc"), std::string("bee"));
  QCOMPARE(readFile(desk.work + "/c-trans1.doc"), std::string("sea"));
  QVERIFY(!std::filesystem::exists(desk.work + "/a-trans1.doc"));
  QVERIFY(main.existingStatusWindow() == nullptr);  // the hand-off writes no log
}

// The note comes first and the complaint about the empty selection second, so the selection is
// checked only after the note is answered.
void HelpTest::openWithWordWithNothingChosen() {
  Desk desk;
  desk.addDrawing(sampleDrawing(), "plan.dxf");
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(main.drawingFolders->setPath(desk.work));
  QVERIFY(main.textFileFolders->setPath(desk.work));
  selectEntries(main.drawingFiles, {"plan.dxf"});
  // Extraction brings up the status window, which the hand-off is then expected to hide.
  click(main.extractButton);
  QVERIFY(main.existingStatusWindow()->isVisible());

  // Drops whatever boxes the extraction recorded, so the indices below count from the Word button
  // alone.
  session.answers = Answers{};
  click(main.openInWordButton);
  QCOMPARE(session.answers.seen.size(), std::size_t(2));
  QCOMPARE(session.answers.seen[0].text, kNote);
  QCOMPARE(session.answers.seen[1].text,
           QString("Please select at least one file from the right-hand file list."));
  QVERIFY(!main.existingStatusWindow()->isVisible());
  // With its window hidden, isVisible() would be false for the button too; isVisibleTo() asks
  // whether it would show along with the window.
  QVERIFY(main.existingStatusWindow()->closeButton->isVisibleTo(main.existingStatusWindow()));
  QVERIFY(session.opened.empty());
}

void HelpTest::documentationAndSupportOpenOnTheDesktop() {
  Desk desk;
  Session session(desk.setup());
  MainWindow& main = *session.main;
  chooseMenu(main, Qt::Key_H, Qt::Key_D);
  chooseMenu(main, Qt::Key_H, Qt::Key_F);
  // Comparing the whole vector also proves that each menu entry opens exactly one URL.
  QCOMPARE(session.opened, (std::vector<QUrl>{fileUrl(desk.program + "/Lexdraft.pdf"),
                                              QUrl("https://support.example/")}));
  QVERIFY(session.answers.seen.empty());  // a missing manual is the desktop's business
}

void HelpTest::aboutBoxKeepsItsTextUntilClosed() {
  Desk desk;
  Session session(desk.setup());
  MainWindow& main = *session.main;
  chooseMenu(main, Qt::Key_H, Qt::Key_A);
  AboutBox* about = main.aboutBox();
  QVERIFY(about != nullptr && about->isVisible());
  QVERIFY(main.isEnabled());
  QCOMPARE(about->windowTitle(), QString("About Lexdraft"));
  QString text = about->description->toPlainText();
  // Only the beginning is fixed; what follows "Built on " is left open.
  QVERIFY2(text.startsWith("Version#: " LEXDRAFT_VERSION " -  Built on "), qPrintable(text));
  QVERIFY(text.contains("It supports Unicode encoding to translate in any language.\n\n"));
  QVERIFY(!about->description->isEnabled());

  // Both labels open their page while the box stays up.
  QTest::mouseClick(about->homePageLink, Qt::LeftButton);
  QTest::mouseClick(about->supportLink, Qt::LeftButton);
  QCOMPARE(session.opened,
           (std::vector<QUrl>{QUrl("https://home.example/"), QUrl("https://support.example/")}));
  QVERIFY(about->isVisible());

  // OK hides it; showing it again shows the same text once.
  click(about->okButton);
  QVERIFY(!about->isVisible());
  chooseMenu(main, Qt::Key_H, Qt::Key_A);
  // The same pointer shows that OK kept the box alive instead of destroying it.
  QVERIFY(main.aboutBox() == about);
  QCOMPARE(about->description->toPlainText(), text);

  // The close box discards it; the next showing builds a new one.
  about->close();
  // Waits with the event loop running, since the box need not be gone when close() returns. From
  // here on `about` dangles, so the box must be fetched from the main window again.
  QTRY_VERIFY(main.aboutBox() == nullptr);
  chooseMenu(main, Qt::Key_H, Qt::Key_A);
  QVERIFY(main.aboutBox() != nullptr);
  QCOMPARE(main.aboutBox()->description->toPlainText(), text);
}

}  // namespace lexdraft::gui::testing

// Supplies main() with an application object and runs the private slots in the order declared. The
// .moc include below is needed because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(lexdraft::gui::testing::HelpTest)
#include "help_test.moc"
