// The windows on today's screens: they resize with lists that grow and buttons that stay, their
// places come back at the next start, files dropped on it are chosen in their browser,
// and message boxes carry the icon of their kind.
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "gui/check_box.h"
#include "gui/file_list.h"
#include "gui/folder_list.h"
#include "gui/options_dialog.h"
#include "gui/status_window.h"
#include "gui_test_support.h"

namespace lexdraft::gui::testing {

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void resizingGrowsListsAndKeepsButtons();
  void placeAndSizeComeBackAtTheNextStart();
  void droppedFilesAreChosenInTheirBrowser();
  void messageBoxesCarryTheIconOfTheirKind();
};

namespace {

// A widget's place in the window's client area, which is what the layout moves.
QRect placeIn(const QWidget* widget, const QWidget* window) {
  return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Resizes a top-level window and waits for its layout to follow.
void resizeTo(QWidget* window, QSize size) {
  window->resize(size);
  QTRY_COMPARE(window->size(), size);
  QCoreApplication::processEvents();
}

struct Growth {
  const char* name;
  QWidget* widget;
  int wider;   // pixels gained in width when the window gains `dw`
  int taller;  // in height, for `dh`
  int right;   // how far it moves to the right
  int down;    // and down
};

// Every widget's change of place against what it was before the window grew.
void checkGrowth(QWidget* window, const std::vector<Growth>& expected, QSize grownBy) {
  std::vector<QRect> before;
  for (const Growth& g : expected) before.push_back(placeIn(g.widget, window));
  const QSize designed = window->size();
  resizeTo(window, designed + grownBy);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Growth& g = expected[i];
    const QRect after = placeIn(g.widget, window);
    const QString what = QString("%1: %2 -> %3,%4 %5x%6")
                             .arg(g.name)
                             .arg(QString("%1,%2 %3x%4")
                                      .arg(before[i].x())
                                      .arg(before[i].y())
                                      .arg(before[i].width())
                                      .arg(before[i].height()))
                             .arg(after.x())
                             .arg(after.y())
                             .arg(after.width())
                             .arg(after.height());
    QVERIFY2(std::abs(after.width() - before[i].width() - g.wider) <= 1, qPrintable(what));
    QVERIFY2(std::abs(after.height() - before[i].height() - g.taller) <= 1, qPrintable(what));
    QVERIFY2(std::abs(after.x() - before[i].x() - g.right) <= 1, qPrintable(what));
    QVERIFY2(std::abs(after.y() - before[i].y() - g.down) <= 1, qPrintable(what));
  }
  // Not below the size it was drawn at.
  resizeTo(window, window->minimumSize());
  window->resize(designed / 2);
  QCoreApplication::processEvents();
  QVERIFY(window->width() >= designed.width() && window->height() >= designed.height());
}

std::string iniOf(const Desk& desk) {
  return desk.program + "/lexdraft.ini";
}

}  // namespace

void WindowTest::resizingGrowsListsAndKeepsButtons() {
  Desk desk;
  Session session(desk.setup());
  MainWindow& main = *session.main;
  const QString longName = "Client_ACME_Harbour_Extension_Phase_2_Quay_Wall_Sections_Rev_C.dxf";
  writeFile(desk.work + "/" + longName.toStdString(), "x");
  QVERIFY(main.drawingFolders->setPath(desk.work));

  // 200 pixels wider: each browser takes 100. 150 taller: the trees take 60, the lists 90.
  const int half = 100;
  const int tree = 60;
  const int all = 150;
  checkGrowth(&main,
              {
                  {"extractFrame", main.extractFrame, half, all, 0, 0},
                  {"drawingFolders", main.drawingFolders, half, tree, 0, 0},
                  {"drawingFiles", main.drawingFiles, half, all - tree, 0, tree},
                  {"drawingWildcard", main.drawingWildcard, half, 0, 0, all},
                  {"extractButton", main.extractButton, 0, 0, 0, all},
                  {"countButton", main.countButton, 0, 0, 0, all},
                  {"previewButton", main.previewButton, 0, 0, 0, all},
                  {"includeCoordinates", main.includeCoordinates, 0, 0, 0, all},
                  {"rebuildFrame", main.rebuildFrame, half, all, half, 0},
                  {"textFileFolders", main.textFileFolders, half, tree, half, 0},
                  {"textFiles", main.textFiles, half, all - tree, half, tree},
                  {"replacementFontName", main.replacementFontName, half, 0, half, all},
                  {"replaceFont", main.replaceFont, 0, 0, half, all},
                  {"rebuildButton", main.rebuildButton, 0, 0, half, all},
                  {"openInWordButton", main.openInWordButton, 0, 0, half, all},
                  {"samePathButton", main.samePathButton, 0, 0, half, all},
              },
              QSize(2 * half, all));
  // A long name is shown whole, not cut, once the list is wide enough for it.
  resizeTo(&main, main.size() + QSize(500, 0));
  QListWidgetItem* entry = main.drawingFiles->findItems(longName, Qt::MatchExactly).value(0);
  QVERIFY(entry != nullptr);
  QVERIFY(main.drawingFiles->visualItemRect(entry).width() >=
          main.drawingFiles->fontMetrics().horizontalAdvance(longName));
  QVERIFY(main.drawingFiles->viewport()->width() >=
          main.drawingFiles->fontMetrics().horizontalAdvance(longName));

  // The status window: the log grows, Close Window keeps to the bottom right corner.
  StatusWindow& status = main.statusWindow();
  status.showWindow();
  status.setCloseButtonVisible(true);
  checkGrowth(&status,
              {{"logText", status.logText, 300, 200, 0, 0},
               {"closeButton", status.closeButton, 0, 0, 300, 200}},
              QSize(300, 200));

  // The Options dialog: frames and choices widen, the buttons keep to the bottom right corner.
  OptionsDialog& options = main.setupDialog();
  options.showDialog();
  checkGrowth(&options,
              {{"objectsFrame", options.objectsFrame, 120, 0, 0, 0},
               {"codePage", options.codePage, 120, 0, 0, 0},
               {"translationFileChoice", options.translationFileChoice, 120, 0, 0, 0},
               {"mtext", options.mtext, 120, 0, 0, 0},
               {"applyButton", options.applyButton, 0, 0, 120, 80},
               {"cancelButton", options.cancelButton, 0, 0, 120, 80}},
              QSize(120, 80));
}

void WindowTest::placeAndSizeComeBackAtTheNextStart() {
  Desk desk;
  const std::string lastTxt = desk.program + "/last.txt";
  QSize least;
  QRect optionsPlace, statusPlace;
  {
    Session session(desk.setup());
    least = session.main->size();
    session.main->setGeometry(QRect(40, 30, least.width() + 150, least.height() + 90));
    QTRY_COMPARE(session.main->geometry(), QRect(40, 30, least.width() + 150, least.height() + 90));
    OptionsDialog& options = session.main->setupDialog();
    options.showDialog();
    optionsPlace = QRect(70, 60, options.width() + 40, options.height() + 30);
    options.setGeometry(optionsPlace);
    QTRY_COMPARE(options.geometry(), optionsPlace);
    StatusWindow& status = session.main->statusWindow();
    status.showWindow();
    statusPlace = QRect(90, 80, status.width() + 60, status.height() + 50);
    status.setGeometry(statusPlace);
    QTRY_COMPARE(status.geometry(), statusPlace);
    session.main->close();
  }
  // last.txt keeps its seven lines; the places are beside it.
  QCOMPARE(lexdraft::testing::crlfLines({desk.home, desk.home, " 1 ", " 1 ", " 1 ", " 0 ", " 0 "}),
           readFile(lastTxt));
  auto line = [](const char* key, QRect place) {
    return QString("%1=%2,%3,%4,%5\r\n")
        .arg(key)
        .arg(place.x())
        .arg(place.y())
        .arg(place.width())
        .arg(place.height())
        .toStdString();
  };
  const std::string ini = readFile(iniOf(desk));
  for (const std::string& saved :
       {line("window", QRect(40, 30, least.width() + 150, least.height() + 90)),
        std::string("maximized=0\r\n"), line("options", optionsPlace),
        line("status", statusPlace)})
    QVERIFY2(ini.find(saved) != std::string::npos, (saved + " in\n" + ini).c_str());
  {
    Session next(desk.setup());
    QCOMPARE(next.main->geometry(), QRect(40, 30, least.width() + 150, least.height() + 90));
    QCOMPARE(next.main->setupDialog().geometry(), optionsPlace);
    // The status window shows where it was left, not centred.
    next.main->statusWindow().showWindow();
    QCOMPARE(next.main->statusWindow().geometry(), statusPlace);
    // Closing again without opening the Options dialog keeps its place.
    next.main->close();
  }
  QVERIFY(readFile(iniOf(desk)).find(line("options", optionsPlace)) != std::string::npos);

  // Values that cannot be used as they stand: the size is kept when it is of use, the window is
  // centred when its title bar would be off every screen.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* value;
    QSize size;
    std::optional<QPoint> place;  // none: centred on the screen
  };
  const Case cases[] = {
      {"-5000,-4000,900,700", {900, 700}, std::nullopt},
      {"20,10,5,5", least, QPoint(20, 10)},
      {"20,10,wide,tall", least, std::nullopt},
      {"20,10,900", least, std::nullopt},
      {"", least, std::nullopt},
  };
  for (const Case& c : cases) {
    writeFile(iniOf(desk), std::string("window=") + c.value + "\r\n");
    Session session(desk.setup());
    const QRect place = session.main->geometry();
    QVERIFY2(place.size() == c.size.expandedTo(least), c.value);
    if (c.place)
      QVERIFY2(place.topLeft() == *c.place, c.value);
    else
      QVERIFY2((session.main->frameGeometry().center() - screen.center()).manhattanLength() <= 2,
               c.value);
  }
}

void WindowTest::droppedFilesAreChosenInTheirBrowser() {
  Desk desk;
  const std::string jobs = desk.home + "/jobs";
  std::filesystem::create_directory(jobs);
  for (const char* name : {"a.dxf", "b.DXF", "c.dxf"}) writeFile(desk.work + "/" + name, "x");
  for (const char* name : {"plan-trans1.txt", "plan-trans2.txt", "plan.xlf", "notes.txt", "x.png"})
    writeFile(jobs + "/" + name, "x");
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QCOMPARE(main.drawingFolders->path(), desk.home);

  auto urls = [](const std::string& folder, std::initializer_list<const char*> names) {
    QList<QUrl> list;
    for (const char* name : names) list << QUrl::fromLocalFile(q(folder + "/" + name));
    return list;
  };
  auto selected = [](const QListWidget* list) {
    QStringList names;
    for (const QListWidgetItem* item : list->selectedItems()) names << item->text();
    names.sort();
    return names;
  };
  // Dragged over the window and let go over the right-hand list, as a user does.
  auto drop = [&main](const QList<QUrl>& files) {
    QMimeData data;
    data.setUrls(files);
    const QPoint at = main.textFiles->mapTo(&main, main.textFiles->rect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&main, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&main, &dropped);
    return dropped.isAccepted();
  };

  // Drawings go left, text files and XLIFF files right; a skeleton file stands for its text
  // file; a name the wildcard hides is added to it.
  main.textFileWildcard->setText("*.doc");
  QVERIFY(drop(urls(desk.work, {"b.DXF", "c.dxf"}) +
               urls(jobs, {"plan-trans2.txt", "plan.xlf", "notes.txt"})));
  QCOMPARE(main.drawingFolders->path(), desk.work);
  QCOMPARE(selected(main.drawingFiles), QStringList({"b.DXF", "c.dxf"}));
  QCOMPARE(main.textFileFolders->path(), jobs);
  QCOMPARE(main.textFileWildcard->text(), QString("*-trans1.txt;*.xlf;notes.txt"));
  QCOMPARE(selected(main.textFiles), QStringList({"notes.txt", "plan-trans1.txt", "plan.xlf"}));
  // What the commands are given.
  QCOMPARE(selectedNames(main.drawingFiles->entries()),
           std::vector<std::string>({"b.DXF", "c.dxf"}));

  // A drop of drawings alone leaves the right-hand browser as it was; other files are refused.
  QVERIFY(drop(urls(desk.work, {"a.dxf"})));
  QCOMPARE(selected(main.drawingFiles), QStringList({"a.dxf"}));
  QCOMPARE(selected(main.textFiles), QStringList({"notes.txt", "plan-trans1.txt", "plan.xlf"}));
  QVERIFY(!drop(urls(jobs, {"x.png"})));
  QVERIFY(!drop({QUrl("https://example.org/plan.dxf")}));
  QCOMPARE(main.drawingFolders->path(), desk.work);
}

void WindowTest::messageBoxesCarryTheIconOfTheirKind() {
  Desk desk;
  desk.addDrawing(sampleDrawing(), "plan.dxf");
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(main.drawingFolders->setPath(desk.work));
  QVERIFY(main.textFileFolders->setPath(desk.work));

  // Nothing chosen: information.
  click(main.countButton);
  // Extracted twice: the overwrite question warns.
  selectEntries(main.drawingFiles, {"plan.dxf"});
  click(main.extractButton);
  click(main.extractButton);
  // A text file without its skeleton: the failure is an error.
  std::filesystem::remove(desk.work + "/plan-trans2.txt");
  selectEntries(main.textFiles, {"plan-trans1.txt"});
  click(main.rebuildButton);

  const std::vector<BoxSeen>& seen = session.answers.seen;
  QCOMPARE(seen.size(), std::size_t(3));
  const std::pair<QMessageBox::Icon, QMessageBox::StandardButtons> expected[] = {
      {QMessageBox::Information, QMessageBox::Ok},
      {QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No},
      {QMessageBox::Critical, QMessageBox::Ok},
  };
  for (std::size_t i = 0; i < seen.size(); ++i) {
    QVERIFY2(seen[i].icon == expected[i].first, qPrintable(seen[i].text));
    QVERIFY2(seen[i].buttons == expected[i].second, qPrintable(seen[i].text));
  }
}

}  // namespace lexdraft::gui::testing

QTEST_MAIN(lexdraft::gui::testing::WindowTest)
#include "window_test.moc"
