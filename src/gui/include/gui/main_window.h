// MainWindow: the main window with its two file browsers (drawings on the left, text files on the
// right), the buttons and menus that start the commands, and the settings kept between runs.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "commands/code_page_choice.h"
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
class AboutBox;
class OptionsDialog;
class PreviewWindow;
class StatusWindow;

// What the window takes from the machine it runs on.
struct MainWindowSetup {
  std::string programFolder;  // where the manual Lexdraft.pdf lies
  SettingsLocation settings;
  std::string homeFolder;  // where a folder list goes when its saved folder is gone
  std::vector<Drive> drives;
  // Drawings up to AC1018 that name no code page are read in this one.
  std::string ansiCodePage = "windows-1252";
  std::string groupingSeparator = ",";
  std::string homePage;
  std::string supportPage;
};

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Builds the window and applies the settings file; the caller shows it.
  explicit MainWindow(MainWindowSetup setup);
  ~MainWindow() override;

  MessageService& messages() { return messages_; }
  DesktopOpener& desktop() { return desktop_; }
  // The status window, created with its design settings when there is none.
  StatusWindow& statusWindow();
  StatusWindow* existingStatusWindow() const;
  OptionsDialog& setupDialog() { return *optionsDialog_; }
  AboutBox* aboutBox() const;
  PreviewWindow* previewWindow() const;

  // The Options record as the check boxes and the font boxes hold it now.
  Options currentOptions() const;
  // The code page the Options dialog chooses now: one for every drawing, or each drawing's own
  // with the system's as the default.
  CodePageChoice currentCodePages() const;
  // What the settings file is written from.
  SavedSettings currentSettings() const;
  // Asks where to save the analysis as CSV, suggesting a path; empty when the user cancels.
  using SavePathChooser = std::function<std::string(const std::string& suggested)>;
  // Replaces the file dialog (tests).
  void setSavePathChooser(SavePathChooser chooser) { chooseSavePath_ = std::move(chooser); }
  // Brings the main window to the front after another window was left.
  void comeForward();

  // The commands and hand-offs, as their buttons and menu entries run them.
  void extractText();
  void reconstruct();
  // The plain count, or the analysis when the Options dialog asks for it.
  void countWords();
  // The selected drawing, or the drawing re-constructed from the selected text file beside its
  // original, in the preview window; from the list the user chose in last.
  void previewDrawing();
  void openWithWord();
  void showAbout();
  void openDocumentation();
  void openSupportPage();
  void samePath();
  // Files dropped on the window: drawings are selected in the left list and text files or XLIFF
  // files in the right one, each browser opened at the folder of its first file. The wildcard
  // takes the default again, and then the names themselves, when it hides a dropped file.
  void openDroppedFiles(const QList<QUrl>& urls);

  QGroupBox* extractFrame;
  DriveList* drawingDrives;
  FolderList* drawingFolders;
  QLabel* drawingSelectionHint;
  FileList* drawingFiles;
  QLabel* drawingWildcardLabel;
  QLineEdit* drawingWildcard;
  QPushButton* refreshDrawingsButton;
  QPushButton* extractButton;
  QPushButton* countButton;
  QPushButton* previewButton;
  CheckBox* includeCoordinates;

  QGroupBox* rebuildFrame;
  DriveList* textFileDrives;
  FolderList* textFileFolders;
  QLabel* textFileSelectionHint;
  FileList* textFiles;
  QLabel* textFileWildcardLabel;
  QLineEdit* textFileWildcard;
  CheckBox* replaceFont;
  QLineEdit* replacementFontName;
  QLabel* fontExampleLabel;
  QLabel* styleFontLabel;
  QLineEdit* styleFontFile;
  QPushButton* refreshTextFilesButton;
  QPushButton* rebuildButton;
  QPushButton* openInWordButton;
  QPushButton* samePathButton;

  QAction* extractAction;
  QAction* rebuildAction;
  QAction* countAction;
  QAction* previewAction;
  QAction* exitAction;
  QAction* optionsAction;
  QAction* documentationAction;
  QAction* aboutAction;
  QAction* supportAction;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildLeftBrowser(QWidget* client);
  void buildRightBrowser(QWidget* client);
  // Lists and trees grow with the window; buttons keep their size and place.
  void anchorControls(QWidget* client);
  void buildMenus();
  void connectBrowser(DriveList* drives, FolderList* folders, FileList* files, QLineEdit* pattern);
  void applySettingsFile();
  // The window's place and size as lexdraft.ini keeps them, used when they still show the
  // window's title bar on a screen.
  void restorePlacement(const std::optional<std::string>& placement, bool maximized);
  void selectDropped(FolderList* folders, FileList* files, QLineEdit* pattern,
                     const QString& defaultPattern, const QStringList& paths);
  // Writes last.txt and lexdraft.ini; the window's place and size too when it closes.
  void saveSettings(bool withPlacement = false);
  void analyseWords();

  MainWindowSetup machine_;
  CodePage ansi_;
  MessageService messages_;
  DesktopOpener desktop_;
  QPointer<StatusWindow> statusWindow_;
  OptionsDialog* optionsDialog_ = nullptr;
  QPointer<AboutBox> aboutBox_;
  SavePathChooser chooseSavePath_;
  QPointer<PreviewWindow> previewWindow_;
  FileList* lastChosenIn_ = nullptr;
  int reserved_ = 0;
  bool placed_ = false;
  // The status window's saved place, for when it is first made.
  std::optional<std::string> statusPlacement_;
};

}  // namespace lexdraft::gui
