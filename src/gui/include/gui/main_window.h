// Main: the main window with its two file browsers (drawings on the left, text files on the
// right), the buttons and menus that start the commands, and the settings kept between runs.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <string>
#include <vector>

#include "commands/options.h"
#include "foundations/code_page.h"
#include "gui/desktop_opener.h"
#include "gui/message_service.h"
#include "shell/file_lists.h"
#include "shell/settings.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lexdraft::gui {

class CheckBox;
class DriveList;
class FileList;
class FolderList;
class frmAbout;
class frmSetup;
class frmStatus;

// What the window takes from the machine it runs on.
struct MainSetup {
  std::string programFolder;  // where the manual Lexdraft.pdf lies
  SettingsLocation settings;
  std::string homeFolder;  // where a folder list goes when its saved folder is gone
  std::vector<Drive> drives;
  std::string ansiCodePage = "windows-1252";
  std::string groupingSeparator = ",";
  std::string homePage;
  std::string supportPage;
};

class Main : public QMainWindow {
  Q_OBJECT
 public:
  // Builds the window and applies the settings file; the caller shows it.
  explicit Main(MainSetup setup);
  ~Main() override;

  MessageService& messages() { return messages_; }
  DesktopOpener& desktop() { return desktop_; }
  // The status window, created with its design settings when there is none.
  frmStatus& statusWindow();
  frmStatus* existingStatusWindow() const;
  frmSetup& setupDialog() { return *options_; }
  frmAbout* aboutBox() const;

  // The Options record as the check boxes and the font box hold it now.
  Options currentOptions() const;
  // What the settings file is written from.
  SavedSettings currentSettings() const;
  // Brings the main window to the front after another window was left.
  void comeForward();

  // The commands and hand-offs, as their buttons and menu entries run them.
  void extractText();
  void reconstruct();
  void countWords();
  void openWithWord();
  void showAbout();
  void openDocumentation();
  void openSupportPage();
  void samePath();

  QGroupBox* Frame1;
  DriveList* Drive1;
  FolderList* Dir1;
  QLabel* Label3;
  FileList* File1;
  QLabel* Label1;
  QLineEdit* Text1;
  QPushButton* Command3;
  QPushButton* Command1;
  QPushButton* cmdCount;
  CheckBox* Check1;

  QGroupBox* Frame2;
  DriveList* Drive2;
  FolderList* Dir2;
  QLabel* Label4;
  FileList* File2;
  QLabel* Label2;
  QLineEdit* Text2;
  CheckBox* chkFont;
  QLineEdit* txtFont;
  QLabel* Label5;
  QPushButton* Command4;
  QPushButton* Command2;
  QPushButton* cmdOpen;
  QPushButton* Command5;

  QAction* munExtract;
  QAction* mnuReConstruct;
  QAction* mnuCount;
  QAction* mnuExit;
  QAction* mnuOptions;
  QAction* mnuDoc;
  QAction* mnuAbout;
  QAction* mnuSupport;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildLeftBrowser(QWidget* client);
  void buildRightBrowser(QWidget* client);
  void buildMenus();
  void connectBrowser(DriveList* drives, FolderList* folders, FileList* files, QLineEdit* pattern);
  void applySettingsFile();
  void saveSettings();

  MainSetup machine_;
  CodePage ansi_;
  MessageService messages_;
  DesktopOpener desktop_;
  QPointer<frmStatus> status_;
  frmSetup* options_ = nullptr;
  QPointer<frmAbout> about_;
  int reserved_ = 0;
  bool placed_ = false;
};

}  // namespace lexdraft::gui
