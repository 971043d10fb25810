// Helpers for the desktop program's tests: a program folder and a folder of drawings, the main
// window built on them, and a user's hands (clicks, keys, answers to message boxes).
#pragma once

#include <QMessageBox>
#include <QString>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

#include "gui/main_window.h"
#include "shell/file_lists.h"
#include "support/test_support.h"

class QAbstractButton;
class QListWidget;

namespace lexdraft::gui::testing {

using lexdraft::testing::TempDir;

// A box as the user saw it.
struct BoxSeen {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the message boxes of a window in order; once the script is used up, each box gets its
// default button (OK for a message).
struct Answers {
  std::vector<QMessageBox::StandardButton> script;
  std::vector<BoxSeen> seen;
};

// A machine for one test: a writable program folder, a work folder, a home folder and the drives
// "/" and home, plus a drive that is never ready. The folders are written as Qt gives them and the
// folder lists show them ("C:/Users/..." on Windows).
struct Desk {
  TempDir root;
  std::string program = normalFolderPath(root.file("program"));
  std::string work = normalFolderPath(root.file("work"));
  std::string home = normalFolderPath(root.file("home"));
  std::string notReady = normalFolderPath(root.file("unplugged"));

  Desk();
  MainWindowSetup setup() const;
  // Copies a drawing into the work folder (or another folder) under the given name.
  std::string addDrawing(const std::string& source, const std::string& name) const;
  std::string addDrawingTo(const std::string& folder, const std::string& source,
                           const std::string& name) const;
};

// A file's path as the windows show it: the folder joined to the name with the system's
// separator ("\" on Windows).
std::string shown(const std::string& folder, const std::string& name);

// A shown main window whose boxes are answered from `answers` and whose desktop requests are
// recorded in `opened`.
struct Session {
  std::unique_ptr<MainWindow> main;
  Answers answers;
  std::vector<QUrl> opened;

  explicit Session(const MainWindowSetup& setup);
  ~Session();
};

// tests/data/texts.dxf: an AC1015 drawing of 18 TEXT and 6 MTEXT objects, 24 segments.
std::string textsDrawing();
std::string sampleDrawing();

// The user's hands. A check box is clicked on its box.
void click(QAbstractButton* button);
// Clicks the named entries in the order given, each with Ctrl held (the first without).
void selectEntries(QListWidget* list, const std::vector<QString>& names);
QStringList listed(const QListWidget* list);
// Alt+menu key, then the entry's key, as on the keyboard.
void chooseMenu(MainWindow& main, Qt::Key menuKey, Qt::Key entryKey);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
QString q(const std::string& text);

}  // namespace lexdraft::gui::testing
