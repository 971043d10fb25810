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
  Main& main = *session.main;
  QVERIFY(main.Dir1->setPath(desk.work));
  QVERIFY(main.Dir2->setPath(desk.work));
  QCOMPARE(main.Text1->text(), QString("*.DXF"));
  QCOMPARE(listed(main.File1), QStringList({"plan.dxf", "site.DXF"}));
  QCOMPARE(main.Text2->text(), QString("*-trans1.txt"));
  QCOMPARE(listed(main.File2), QStringList({"plan-trans1.txt", "site-TRANS1.TXT"}));

  main.Text1->selectAll();
  QTest::keyClick(main.Text1, Qt::Key_Delete);
  QCOMPARE(main.File1->count(), 6);  // an empty pattern lists every file
  const std::pair<char, QStringList> steps[] = {
      {'p', {}},
      {'*', {"plan-trans1.txt", "plan.dxf", "Plan.TXT"}},
      {'.', {}},
      {'t', {}},
      {'*', {"plan-trans1.txt", "Plan.TXT"}},
  };
  for (const auto& [key, expected] : steps) {
    QTest::keyClicks(main.Text1, QString(QChar(key)));
    QCOMPARE(listed(main.File1), expected);
  }
  QTest::keyClicks(main.Text2, ";*.doc");
  QCOMPARE(listed(main.File2), QStringList({"notes.doc", "plan-trans1.txt", "site-TRANS1.TXT"}));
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
  Main& main = *session.main;
  QVERIFY(main.Dir1->setPath(desk.work));
  QCOMPARE(main.File1->count(), 0);

  QTreeWidgetItem* sub =
      main.Dir1->findItems("jobs, 2024", Qt::MatchExactly | Qt::MatchRecursive).value(0);
  QVERIFY(sub != nullptr);
  doubleClick(main.Dir1, sub);
  QCOMPARE(main.Dir1->path(), desk.work + "/jobs, 2024");
  QCOMPARE(listed(main.File1), QStringList({"tower.dxf"}));

  // Files made behind the window's back appear after Refresh List.
  writeFile(desk.work + "/jobs, 2024/annex.DXF", "x");
  QCOMPARE(main.File1->count(), 1);
  click(main.Command3);
  QCOMPARE(listed(main.File1), QStringList({"annex.DXF", "tower.dxf"}));

  // Back up by a double click on the parent row.
  doubleClick(main.Dir1, main.Dir1->currentItem()->parent());
  QCOMPARE(main.Dir1->path(), desk.work);
  QCOMPARE(main.File1->count(), 0);
}

void BrowsersTest::samePathAndTheDriveLists() {
  Desk desk;
  std::string homeJobs = desk.home + "/jobs";
  std::filesystem::create_directory(homeJobs);
  writeFile(homeJobs + "/a-trans1.txt", "x");
  Session session(desk.setup());
  Main& main = *session.main;
  QVERIFY(main.Dir2->setPath(desk.work));
  QCOMPARE(main.Drive2->currentIndex(), 0);  // "/"

  // The left browser moves to the home drive; the right one follows with "< Same Path".
  main.Drive1->setFocus();
  QTest::keyClick(main.Drive1, Qt::Key_Down);
  QCOMPARE(main.Drive1->currentIndex(), 1);
  QCOMPARE(main.Dir1->path(), desk.home);
  QVERIFY(session.answers.seen.empty());
  QVERIFY(main.Dir1->setPath(homeJobs));
  click(main.Command5);
  QCOMPARE(main.Drive2->currentIndex(), 1);
  QCOMPARE(main.Dir2->path(), homeJobs);
  QCOMPARE(listed(main.File2), QStringList({"a-trans1.txt"}));

  // A drive that cannot be shown: the message, the folder list stays, the drive list keeps the
  // choice.
  QTest::keyClick(main.Drive1, Qt::Key_Down);
  QCOMPARE(main.Drive1->currentIndex(), 2);
  QCOMPARE(session.answers.seen.size(), std::size_t(1));
  QCOMPARE(session.answers.seen[0].text, QString("Drive not ready, please try another drive"));
  QCOMPARE(session.answers.seen[0].title, QString("Lexdraft"));
  QCOMPARE(session.answers.seen[0].icon, QMessageBox::NoIcon);
  QCOMPARE(session.answers.seen[0].buttons, QMessageBox::Ok);
  QCOMPARE(main.Dir1->path(), homeJobs);

  // "< Same Path" takes the not-ready drive over too: the drive message, then the left folder.
  click(main.Command5);
  QCOMPARE(session.answers.seen.size(), std::size_t(2));
  QCOMPARE(main.Dir2->path(), homeJobs);
}

void BrowsersTest::fontBoxFollowsItsCheckBox() {
  Desk desk;
  Session session(desk.setup());
  Main& main = *session.main;
  QVERIFY(!main.txtFont->isEnabled());
  QCOMPARE(main.currentOptions().replaceFont, 0);

  click(main.chkFont);
  QVERIFY(main.txtFont->isEnabled());
  QCOMPARE(QApplication::focusWidget(), main.txtFont);
  QTest::keyClicks(main.txtFont, "SimSun");
  QCOMPARE(main.currentOptions().replaceFont, 1);
  QCOMPARE(main.currentOptions().replacementFontName, std::string("SimSun"));

  // Clearing disables the box and leaves the focus where it is.
  main.Text1->setFocus();
  QTest::mouseClick(main.chkFont, Qt::LeftButton, Qt::NoModifier,
                    QPoint(5, main.chkFont->height() / 2));
  QVERIFY(!main.txtFont->isEnabled());
  QCOMPARE(main.currentOptions().replaceFont, 0);
  QVERIFY(QApplication::focusWidget() != main.txtFont);

  click(main.Check1);
  QCOMPARE(main.currentOptions().includeCoordinates, 1);
}

}  // namespace lexdraft::gui::testing

QTEST_MAIN(lexdraft::gui::testing::BrowsersTest)
#include "browsers_test.moc"
