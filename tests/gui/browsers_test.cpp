// The two file browsers of the main window: wildcard boxes, folder and drive lists, "< Same Path"
// and the replacement-font box.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "gui/check_box.h"
#include "gui/drive_list.h"
#include "gui/file_list.h"
#include "gui/folder_list.h"
#include "gui_test_support.h"

namespace lexdraft::gui::testing {

class BrowsersTest : public QObject {
  Q_OBJECT

 private slots:
  void wildcardBoxesFilterOnEveryKeystroke();
  void foldersOpenByDoubleClickAndListsRefresh();
  void samePathAndTheDriveLists();
  void fontBoxFollowsItsCheckBox();
};

void BrowsersTest::wildcardBoxesFilterOnEveryKeystroke() {
  Desk desk;
  for (const char* name :
       {"plan.dxf", "Plan.TXT", "site.DXF", "plan-trans1.txt", "site-TRANS1.TXT", "notes.doc"})
    writeFile(desk.work + "/" + name, "x");
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(main.drawingFolders->setPath(desk.work));
  QVERIFY(main.textFileFolders->setPath(desk.work));
  QCOMPARE(main.drawingWildcard->text(), QString("*.DXF"));
  QCOMPARE(listed(main.drawingFiles), QStringList({"plan.dxf", "site.DXF"}));
  QCOMPARE(main.textFileWildcard->text(), QString("*-trans1.txt;*.xlf"));
  QCOMPARE(listed(main.textFiles), QStringList({"plan-trans1.txt", "site-TRANS1.TXT"}));

  main.drawingWildcard->selectAll();
  QTest::keyClick(main.drawingWildcard, Qt::Key_Delete);
  QCOMPARE(main.drawingFiles->count(), 6);  // an empty pattern lists every file
  const std::pair<char, QStringList> steps[] = {
      {'p', {}},
      {'*', {"plan-trans1.txt", "plan.dxf", "Plan.TXT"}},
      {'.', {}},
      {'t', {}},
      {'*', {"plan-trans1.txt", "Plan.TXT"}},
  };
  for (const auto& [key, expected] : steps) {
    QTest::keyClicks(main.drawingWildcard, QString(QChar(key)));
    QCOMPARE(listed(main.drawingFiles), expected);
  }
  QTest::keyClicks(main.textFileWildcard, ";*.doc");
  QCOMPARE(listed(main.textFiles),
           QStringList({"notes.doc", "plan-trans1.txt", "site-TRANS1.TXT"}));
  // XLIFF files stand beside the text files.
  writeFile(desk.work + "/plan.XLF", "x");
  main.textFiles->refresh();
  QCOMPARE(listed(main.textFiles),
           QStringList({"notes.doc", "plan-trans1.txt", "plan.XLF", "site-TRANS1.TXT"}));
}

namespace {

// A double click as the mouse sends it: press and release, then press, double click, release.
void doubleClick(FolderList* list, QTreeWidgetItem* item) {
  QPoint where = list->visualItemRect(item).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, where);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, where);
}

}  // namespace

void BrowsersTest::foldersOpenByDoubleClickAndListsRefresh() {
  Desk desk;
  std::filesystem::create_directory(desk.work + "/jobs, 2024");
  writeFile(desk.work + "/jobs, 2024/tower.dxf", "x");
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(main.drawingFolders->setPath(desk.work));
  QCOMPARE(main.drawingFiles->count(), 0);

  QTreeWidgetItem* sub =
      main.drawingFolders->findItems("jobs, 2024", Qt::MatchExactly | Qt::MatchRecursive).value(0);
  QVERIFY(sub != nullptr);
  doubleClick(main.drawingFolders, sub);
  QCOMPARE(main.drawingFolders->path(), desk.work + "/jobs, 2024");
  QCOMPARE(listed(main.drawingFiles), QStringList({"tower.dxf"}));

  // Files made behind the window's back appear after Refresh List.
  writeFile(desk.work + "/jobs, 2024/annex.DXF", "x");
  QCOMPARE(main.drawingFiles->count(), 1);
  click(main.refreshDrawingsButton);
  QCOMPARE(listed(main.drawingFiles), QStringList({"annex.DXF", "tower.dxf"}));

  // Back up by a double click on the parent row.
  doubleClick(main.drawingFolders, main.drawingFolders->currentItem()->parent());
  QCOMPARE(main.drawingFolders->path(), desk.work);
  QCOMPARE(main.drawingFiles->count(), 0);
}

void BrowsersTest::samePathAndTheDriveLists() {
  Desk desk;
  std::string homeJobs = desk.home + "/jobs";
  std::filesystem::create_directory(homeJobs);
  writeFile(homeJobs + "/a-trans1.txt", "x");
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(main.drawingFolders->setPath(desk.work));
  QVERIFY(main.textFileFolders->setPath(desk.work));
  QCOMPARE(main.drawingDrives->currentIndex(), 0);  // "/"
  QCOMPARE(main.textFileDrives->currentIndex(), 0);

  // The left browser moves to the home drive; the right one follows with "< Same Path".
  main.drawingDrives->setFocus();
  QTest::keyClick(main.drawingDrives, Qt::Key_Down);
  QCOMPARE(main.drawingDrives->currentIndex(), 1);
  QCOMPARE(main.drawingFolders->path(), desk.home);
  QVERIFY(session.answers.seen.empty());
  QVERIFY(main.drawingFolders->setPath(homeJobs));
  click(main.samePathButton);
  QCOMPARE(main.textFileDrives->currentIndex(), 1);
  QCOMPARE(main.textFileFolders->path(), homeJobs);
  QCOMPARE(listed(main.textFiles), QStringList({"a-trans1.txt"}));

  // A drive that cannot be shown: the message, the folder list stays, the drive list keeps the
  // choice.
  QTest::keyClick(main.drawingDrives, Qt::Key_Down);
  QCOMPARE(main.drawingDrives->currentIndex(), 2);
  QCOMPARE(session.answers.seen.size(), std::size_t(1));
  QCOMPARE(session.answers.seen[0].text, QString("Drive not ready, please try another drive"));
  QCOMPARE(session.answers.seen[0].title, QString("Lexdraft"));
  QCOMPARE(session.answers.seen[0].icon, QMessageBox::Warning);
  QCOMPARE(session.answers.seen[0].buttons, QMessageBox::Ok);
  QCOMPARE(main.drawingFolders->path(), homeJobs);

  // "< Same Path" takes the not-ready drive over too: the drive message, then the left folder.
  click(main.samePathButton);
  QCOMPARE(session.answers.seen.size(), std::size_t(2));
  QCOMPARE(main.textFileFolders->path(), homeJobs);
}

void BrowsersTest::fontBoxFollowsItsCheckBox() {
  Desk desk;
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(!main.replacementFontName->isEnabled());
  QCOMPARE(main.currentOptions().replaceFont, 0);

  click(main.replaceFont);
  QVERIFY(main.replacementFontName->isEnabled());
  QCOMPARE(QApplication::focusWidget(), main.replacementFontName);
  QTest::keyClicks(main.replacementFontName, "SimSun");
  QCOMPARE(main.currentOptions().replaceFont, 1);
  QCOMPARE(main.currentOptions().replacementFontName, std::string("SimSun"));

  // Clearing disables the box and leaves the focus where it is.
  main.drawingWildcard->setFocus();
  QTest::mouseClick(main.replaceFont, Qt::LeftButton, Qt::NoModifier,
                    QPoint(5, main.replaceFont->height() / 2));
  QVERIFY(!main.replacementFontName->isEnabled());
  QCOMPARE(main.currentOptions().replaceFont, 0);
  QVERIFY(QApplication::focusWidget() != main.replacementFontName);

  click(main.includeCoordinates);
  QCOMPARE(main.currentOptions().includeCoordinates, 1);
}

}  // namespace lexdraft::gui::testing

QTEST_MAIN(lexdraft::gui::testing::BrowsersTest)
#include "browsers_test.moc"
