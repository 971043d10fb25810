// The preview window as the main window opens it: a drawing alone, a translation beside its
// original with its overflowing texts listed, and the messages when there is nothing to show.
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "gui/drawing_view.h"
#include "gui/file_list.h"
#include "gui/folder_list.h"
#include "gui/preview_window.h"
#include "gui_test_support.h"
#include "support/test_support.h"

namespace lexdraft::gui::testing {

class PreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void theButtonFitsBesideTheOthers();
  void aDrawingAloneFromTheButtonAndTheMenu();
  void aTranslationBesideItsOriginalWithItsOverflowListed();
  void nothingToShowIsTold();
};

namespace {

// A frame 2000 by 1000 and two texts 4 high: 1A at (20, 20), 1B at (1500, 800).
std::string drawing(const std::string& first, const std::string& second) {
  auto text = [](const std::string& handle, const std::string& x, const std::string& y,
                 const std::string& value) {
    return std::vector<std::string>{"  0", "TEXT", "  5", handle, "  8", "0",   " 10",
                                    x,     " 20",  y,     " 40",  "4",   "  1", value};
  };
  std::vector<std::string> lines = {
      "  0", "SECTION", "  2", "HEADER",   "  9", "$ACADVER",   "  1", "AC1015", "  0", "ENDSEC",
      "  0", "SECTION", "  2", "ENTITIES", "  0", "LWPOLYLINE", "  8", "0",      " 90", "4",
      " 70", "1",       " 10", "0",        " 20", "0",          " 10", "2000",   " 20", "0",
      " 10", "2000",    " 20", "1000",     " 10", "0",          " 20", "1000"};
  for (const auto& part : {text("1A", "20", "20", first), text("1B", "1500", "800", second)})
    lines.insert(lines.end(), part.begin(), part.end());
  lines.insert(lines.end(), {"  0", "ENDSEC", "  0", "EOF"});
  return lexdraft::testing::crlfLines(lines);
}

}  // namespace

void PreviewTest::theButtonFitsBesideTheOthers() {
  Desk desk;
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QWidget* client = main.centralWidget();
  QVERIFY(main.previewButton->isVisible());
  QCOMPARE(main.previewButton->text(), QString("Preview"));
  QVERIFY(client->rect().contains(main.previewButton->geometry()));
  for (QObject* child : client->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget == main.previewButton || widget == main.extractFrame) continue;
    QVERIFY2(!widget->geometry().intersects(main.previewButton->geometry()),
             qPrintable(widget->objectName()));
  }
  QVERIFY(main.extractFrame->geometry().contains(main.previewButton->geometry()));
}

void PreviewTest::aDrawingAloneFromTheButtonAndTheMenu() {
  Desk desk;
  desk.addDrawing(sampleDrawing(), "plan.dxf");
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(main.drawingFolders->setPath(desk.work));
  selectEntries(main.drawingFiles, {"plan.dxf"});
  click(main.previewButton);
  PreviewWindow* preview = main.previewWindow();
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview));
  QCOMPARE(preview->windowTitle(), QString("Preview - plan.dxf"));
  QVERIFY(session.answers.seen.empty());
  QVERIFY(preview->drawingView->isVisible());
  QVERIFY(preview->drawingView->drawing() != nullptr);
  QVERIFY(!preview->drawingView->drawing()->items.empty());
  // Nothing to compare with: no original, no list, no toggle.
  QVERIFY(!preview->originalView->isVisible());
  QVERIFY(!preview->flaggedList->isVisible());
  QVERIFY(!preview->sideBySideButton->isVisible());

  // Zoom with the wheel, then Fit brings the whole drawing back.
  const double fitted = preview->drawingView->zoom();
  QWidget* viewport = preview->drawingView->viewport();
  QWheelEvent wheel(QPointF(viewport->rect().center()),
                    viewport->mapToGlobal(viewport->rect().center()), QPoint(), QPoint(0, 240),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  QVERIFY(preview->drawingView->zoom() > fitted * 1.5);
  click(preview->fitButton);
  QCOMPARE(preview->drawingView->zoom(), fitted);

  // File > Preview shows the same drawing in the same window.
  preview->close();
  chooseMenu(main, Qt::Key_F, Qt::Key_P);
  QTRY_VERIFY(main.previewWindow() != nullptr && main.previewWindow()->isVisible());
  QCOMPARE(main.previewWindow()->windowTitle(), QString("Preview - plan.dxf"));
}

void PreviewTest::aTranslationBesideItsOriginalWithItsOverflowListed() {
  Desk desk;
  writeFile(desk.work + "/X.dxf", drawing("Door", "Up"));
  writeFile(desk.work + "/X-trans.dxf", drawing("Puerta de entrada principal", "Up"));
  writeFile(desk.work + "/X-trans1.txt", "");
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(main.drawingFolders->setPath(desk.work));
  QVERIFY(main.textFileFolders->setPath(desk.work));
  // The text file chosen last decides, over a drawing chosen before it.
  selectEntries(main.drawingFiles, {"X.dxf"});
  selectEntries(main.textFiles, {"X-trans1.txt"});
  click(main.previewButton);
  PreviewWindow* preview = main.previewWindow();
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview));
  QCOMPARE(preview->windowTitle(), QString("Preview - X-trans.dxf"));
  QVERIFY(preview->originalView->isVisible() && preview->drawingView->isVisible());
  QCOMPARE(preview->flaggedList->count(), 1);
  QVERIFY(preview->flaggedList->item(0)->text().contains("Puerta de entrada principal"));
  QVERIFY(preview->flaggedList->item(0)->text().startsWith("1A  width x"));
  QVERIFY(preview->summary->text().contains("2 texts, 1 changed"));

  // A click on the flagged text centres the translation on it, zoomed in; the original follows.
  const double fitted = preview->drawingView->zoom();
  QListWidget* list = preview->flaggedList;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(list->item(0)).center());
  QVERIFY(preview->drawingView->zoom() > fitted * 2);
  QPointF centre = preview->drawingView->centreOfView();
  // The text runs right from (20, 20); its box's centre lies on its baseline's right, a little up.
  QVERIFY2(centre.x() > 20 && centre.x() < 120 && centre.y() > 19 && centre.y() < 26,
           qPrintable(QString("%1, %2").arg(centre.x()).arg(centre.y())));
  QCOMPARE(preview->originalView->zoom(), preview->drawingView->zoom());

  // One at a time: the translation, then the original.
  click(preview->sideBySideButton);
  QVERIFY(!preview->originalView->isVisible());
  QVERIFY(preview->drawingView->isVisible());
  click(preview->swapButton);
  QVERIFY(preview->originalView->isVisible());
  QVERIFY(!preview->drawingView->isVisible());
  QCOMPARE(preview->swapButton->text(), QString("Show &Translation"));
  click(preview->sideBySideButton);
  QVERIFY(preview->originalView->isVisible() && preview->drawingView->isVisible());

  // The translated drawing chosen on the left is compared with its original the same way.
  selectEntries(main.drawingFiles, {"X-trans.dxf"});
  click(main.previewButton);
  QCOMPARE(main.previewWindow()->flaggedList->count(), 1);
}

void PreviewTest::nothingToShowIsTold() {
  Desk desk;
  writeFile(desk.work + "/Y-trans1.txt", "");
  Session session(desk.setup());
  MainWindow& main = *session.main;
  QVERIFY(main.textFileFolders->setPath(desk.work));
  click(main.previewButton);
  QCOMPARE(session.answers.seen.size(), std::size_t(1));
  QVERIFY(session.answers.seen[0].text.startsWith("Select a drawing"));
  selectEntries(main.textFiles, {"Y-trans1.txt"});
  click(main.previewButton);
  QCOMPARE(session.answers.seen.size(), std::size_t(2));
  QCOMPARE(session.answers.seen[1].text,
           q("Re-construct the drawing first: " + shown(desk.work, "Y-trans.dxf") + " does not exist."));
  QVERIFY(main.previewWindow() == nullptr);
}

}  // namespace lexdraft::gui::testing

QTEST_MAIN(lexdraft::gui::testing::PreviewTest)
#include "preview_test.moc"
