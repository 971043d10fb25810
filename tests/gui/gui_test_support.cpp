/*
 * Sets up and drives the desktop program's tests. A Desk lays out folders on disk and turns them
 * into a MainWindowSetup; a Session builds and shows a window from that setup, hooking its message
 * boxes and desktop requests so nothing waits for a person. The click, list and menu helpers then
 * send synthetic mouse and key events, so they need the widgets to be visible.
 */
#include "gui_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <filesystem>

namespace lexdraft::gui::testing {

Desk::Desk() {
  // The folder in notReady is deliberately left out: its absence on disk is what the third drive
  // in setup() relies on.
  for (const std::string& folder : {program, work, home}) std::filesystem::create_directory(folder);
}

MainWindowSetup Desk::setup() const {
  MainWindowSetup setup;
  setup.programFolder = program;
  setup.settings = settingsLocation(program, root.file("config"), home);
  setup.homeFolder = home;
  setup.drives = {Drive{"/", "/"}, Drive{home, home + "  (home folder)"},
                  Drive{notReady, notReady}};
  setup.homePage = "https://home.example/";
  setup.supportPage = "https://support.example/";
  return setup;
}

std::string shown(const std::string& folder, const std::string& name) {
  return lexdraft::testing::nativePath(folder + "/" + name);
}

std::string Desk::addDrawing(const std::string& source, const std::string& name) const {
  return addDrawingTo(work, source, name);
}

std::string Desk::addDrawingTo(const std::string& folder, const std::string& source,
                               const std::string& name) const {
  std::string target = folder + "/" + name;
  std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
  // copy_file carries the source's permissions over, so a read-only source would otherwise give a
  // copy that tests cannot write.
  std::filesystem::permissions(
      target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  return target;
}

Session::Session(const MainWindowSetup& setup) : main(std::make_unique<MainWindow>(setup)) {
  // The callbacks capture this, so the Session must stay at one address while the window lives.
  main->messages().setResponder([this](QMessageBox& box) {
    BoxSeen seen{
        box.windowTitle(), box.text(), box.icon(), box.standardButtons(),
        box.defaultButton() ? box.standardButton(box.defaultButton()) : QMessageBox::NoButton};
    // Taken before the push, so it is this box's own position: with a script of one answer, the
    // first box has index 0 and gets it, the second has index 1 and falls through to its default.
    std::size_t index = answers.seen.size();
    answers.seen.push_back(seen);
    if (index < answers.script.size()) return answers.script[index];
    return seen.defaultButton != QMessageBox::NoButton ? seen.defaultButton : QMessageBox::Ok;
  });
  main->desktop().setOpener([this](const QUrl& url) { opened.push_back(url); });
  main->show();
  main->activateWindow();
  if (!QTest::qWaitForWindowActive(main.get())) qWarning("the main window did not become active");
}

// Resetting here, before members are destroyed, keeps answers and opened alive for callbacks made
// during closing; by member order they would go first.
Session::~Session() {
  // The window may already be closed; closing writes the settings, as at the end of a run.
  main.reset();
}

std::string textsDrawing() {
  return std::string(LEXDRAFT_TEST_DATA) + "/texts.dxf";
}

std::string sampleDrawing() {
  return std::string(LEXDRAFT_SAMPLES) + "/plan.dxf";
}

void click(QAbstractButton* button) {
  // A failure returns from this helper only; the calling test runs on.
  QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(button->objectName()));
  if (auto* box = qobject_cast<QCheckBox*>(button)) {
    // On the box itself: the caption's empty tail does not take clicks.
    QStyleOptionButton option;
    option.initFrom(box);
    QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
    return;
  }
  QTest::mouseClick(button, Qt::LeftButton);
}

void selectEntries(QListWidget* list, const std::vector<QString>& names) {
  bool first = true;
  for (const QString& name : names) {
    QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(name));
    // An entry outside the viewport would have a rectangle that the click cannot hit.
    list->scrollToItem(found.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton,
                      first ? Qt::NoModifier : Qt::ControlModifier,
                      list->visualItemRect(found.front()).center());
    first = false;
  }
}

QStringList listed(const QListWidget* list) {
  QStringList names;
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
  return names;
}

void chooseMenu(MainWindow& main, Qt::Key menuKey, Qt::Key entryKey) {
  main.activateWindow();
  QTRY_VERIFY(QApplication::activeWindow() == &main);
  QTest::keyClick(&main, menuKey, Qt::AltModifier);
  QWidget* popup = nullptr;
  // The popup opens asynchronously, so each retry assigns the pointer again.
  QTRY_VERIFY((popup = QApplication::activePopupWidget()) != nullptr);
  QTest::keyClick(popup, entryKey);
}

std::string readFile(const std::string& path) {
  return lexdraft::testing::readFile(path);
}

void writeFile(const std::string& path, const std::string& bytes) {
  lexdraft::testing::writeFile(path, bytes);
}

QString q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace lexdraft::gui::testing
