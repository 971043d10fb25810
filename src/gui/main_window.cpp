/*
 * Builds the main window and turns the state of its controls into input for the commands. The
 * constructor creates both browsers, the menus and the Options dialog, and then applies the
 * settings file, which needs them in place. Within a browser, a drive choice sets the folder, the
 * folder's change notice updates the file list and the drive shown, and the wildcard box filters
 * the files. A command reads folders, entries, options and code pages when it starts. Closing the
 * window saves the settings and takes the other windows away.
 */
#include "gui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>

#include "anchored_layout.h"
#include "button.h"
#include "commands/analysis_command.h"
#include "commands/count_command.h"
#include "commands/extract_command.h"
#include "commands/pair_names.h"
#include "commands/rebuild_command.h"
#include "foundations/file_system.h"
#include "gui/about_box.h"
#include "gui/check_box.h"
#include "gui/drive_list.h"
#include "gui/file_list.h"
#include "gui/folder_list.h"
#include "gui/options_dialog.h"
#include "gui/preview_window.h"
#include "gui/status_window.h"
#include "metrics.h"
#include "preview/preview.h"
#include "shell/about_text.h"
#include "shell/hand_off.h"
#include "shell/key_value_settings.h"
#include "window_interface.h"
#include "window_placement.h"

namespace lexdraft::gui {
namespace {

constexpr const char* kDriveNotReady = "Drive not ready, please try another drive";
// lexdraft.ini: the Options dialog's code page, a converter name or this word.
constexpr const char* kCodePageKey = "codepage";
// Stands in the file for the empty name that codePageName() gives, and is turned back into the
// empty name on loading.
constexpr const char* kFromTheDrawing = "drawing";
// lexdraft.ini: whether Count Words analyses, "1" or "0".
constexpr const char* kAnalysisKey = "analysis";
// lexdraft.ini: the Options dialog's translation file, one of these words.
constexpr const char* kTranslationFileKey = "translationfile";
// Loading and saving both go through this table, so a new TranslationFile value needs a row here
// or its choice is not stored.
constexpr std::pair<TranslationFile, const char*> kTranslationFileWords[] = {
    {TranslationFile::TextPair, "pair"},
    {TranslationFile::Xliff12, "xliff"},
    {TranslationFile::Xliff21, "xliff2"},
};
// lexdraft.ini: the main window's place and size, "left,top,width,height", and "1" when it was
// maximized; the Options dialog's and the status window's places.
constexpr const char* kWindowKey = "window";
constexpr const char* kMaximizedKey = "maximized";
constexpr const char* kOptionsWindowKey = "options";
constexpr const char* kStatusWindowKey = "status";

// Which browser takes a dropped file.
enum class DropSide { None, Drawings, TextFiles };

DropSide dropSideOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == "dxf") return DropSide::Drawings;
  // ".xlf" only: that is the XLIFF file re-construction knows.
  if (suffix == "txt" || suffix == "xlf") return DropSide::TextFiles;
  return DropSide::None;
}

// One usable local file is enough to accept a drag; openDroppedFiles passes over the rest.
bool holdsFilesToDrop(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return false;
  const QList<QUrl> urls = data->urls();
  return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) {
    return url.isLocalFile() && dropSideOf(url.toLocalFile()) != DropSide::None;
  });
}

// Returns the control, so that a field is created, named and positioned in one statement.
// anchorControls later hands the layout anchors alone, with no rectangles.
template <typename Control>
Control* place(Control* control, const char* name, QRect where) {
  control->setObjectName(name);
  control->setGeometry(where);
  return control;
}

// For file names, which go back to bytes through QFile::encodeName. Text typed into the boxes goes
// through utf8 instead.
QString local(const std::string& bytes) {
  return QFile::decodeName(QByteArray::fromStdString(bytes));
}

std::string utf8(const QString& text) {
  return text.toUtf8().toStdString();
}

// The system's general date format: the short date and the time with seconds.
QString generalDate(const QDateTime& when) {
  QLocale locale;
  // The long format is taken because the short one usually has no seconds. Removing the zone can
  // leave a blank at the end, which trimmed() takes off: "HH:mm:ss t" becomes "HH:mm:ss".
  QString time = locale.timeFormat(QLocale::LongFormat);
  time.remove(QLatin1Char('t'));  // the time zone
  return locale.toString(when.date(), QLocale::ShortFormat) + ' ' +
         locale.toString(when.time(), time.trimmed());
}

}  // namespace

// ansi_ reads machine_ and not setup, which has been moved from by then. This relies on machine_
// being declared before ansi_ in the class, as members are initialised in that order.
MainWindow::MainWindow(MainWindowSetup setup)
    : machine_(std::move(setup)), ansi_(CodePage::open(machine_.ansiCodePage)) {
  setObjectName("MainWindow");
  setWindowTitle("Lexdraft - Translate CAD drawings with your favorite CAT / TM");
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setFont(tahoma(9));

  auto* client = new QWidget(this);
  setCentralWidget(client);
  buildLeftBrowser(client);
  buildRightBrowser(client);
  anchorControls(client);
  buildMenus();
  // Files dropped anywhere on the window, the text boxes too, go to the browsers.
  setAcceptDrops(true);
  // A line edit accepts drops by itself and would insert them as text. Once it refuses, the event
  // passes up to the window.
  for (QLineEdit* box : {drawingWildcard, textFileWildcard, replacementFontName, styleFontFile})
    box->setAcceptDrops(false);

  // Has to exist before applySettingsFile, which writes into its check boxes. As a child of the
  // window it is deleted along with it.
  optionsDialog_ = new OptionsDialog(this);
  connect(optionsDialog_, &OptionsDialog::applied, this, [this] { saveSettings(); });
  connect(optionsDialog_, &OptionsDialog::left, this, &MainWindow::comeForward);

  // Comes last because setting a folder sends pathChanged, and it takes the connections made above
  // to carry that on to the file and drive lists.
  applySettingsFile();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildLeftBrowser(QWidget* client) {
  // The frame is a sibling of the controls it surrounds, not their parent, so it is created first
  // to lie behind them. It spans 120 to 5895 across and the lists 360 to 5655, which leaves a
  // margin of 240 on both sides.
  extractFrame = place(new QGroupBox("Extract Translatable Text From DXF Files", client),
                       "extractFrame", twipsRect(120, 120, 5775, 8895));
  drawingDrives = place(new DriveList(machine_.drives, client), "drawingDrives",
                        twipsRect(360, 480, 5295, 315));
  drawingFolders = place(new FolderList(client), "drawingFolders", twipsRect(360, 960, 5295, 1770));
  drawingSelectionHint =
      place(new QLabel("(Use CTRL or SHIFT keys to select multiple files)", client),
            "drawingSelectionHint", twipsRect(360, 2880, 4575, 255));
  drawingFiles = place(new FileList(std::string(kDrawingWildcard), client), "drawingFiles",
                       twipsRect(360, 3240, 5295, 3528));
  drawingWildcardLabel = place(new QLabel("Wildcard", client), "drawingWildcardLabel",
                               twipsRect(360, 6960, 1455, 375));
  drawingWildcardLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  drawingWildcard = place(new QLineEdit(QString::fromUtf8(kDrawingWildcard), client),
                          "drawingWildcard", twipsRect(1320, 6960, 4335, 285));
  refreshDrawingsButton = place(new Button("Refresh List", client), "refreshDrawingsButton",
                                twipsRect(1680, 7440, 1815, 615));
  extractButton = place(new Button("Extract Text !", client), "extractButton",
                        twipsRect(3840, 7440, 1815, 615));
  countButton =
      place(new Button("Count Words", client), "countButton", twipsRect(1680, 8280, 1815, 615));
  includeCoordinates = place(new CheckBox("Include Coordinates (X,Y)", 0, client),
                             "includeCoordinates", twipsRect(3720, 8280, 2055, 495));
  previewButton =
      place(new Button("Preview", client), "previewButton", twipsRect(360, 8280, 1215, 615));
  for (QPushButton* button : {refreshDrawingsButton, extractButton, countButton, previewButton})
    button->setFont(tahoma(9.6));
  extractButton->setFont(tahoma(9.6, true));

  connectBrowser(drawingDrives, drawingFolders, drawingFiles, drawingWildcard);
  // Goes straight to the list: the same folder is read again with the same wildcard, and the
  // selection is lost.
  connect(refreshDrawingsButton, &QPushButton::clicked, drawingFiles, &FileList::refresh);
  connect(extractButton, &QPushButton::clicked, this, &MainWindow::extractText);
  connect(countButton, &QPushButton::clicked, this, &MainWindow::countWords);
  connect(previewButton, &QPushButton::clicked, this, &MainWindow::previewDrawing);
  // Remembers the list worked in last, for previewDrawing. A selection made by the program, as
  // after a drop, counts like one made by the user.
  connect(drawingFiles, &QListWidget::itemSelectionChanged, this,
          [this] { lastChosenIn_ = drawingFiles; });
}

void MainWindow::buildRightBrowser(QWidget* client) {
  // The frame, drives, folders and files lie 6360 to the right of their counterparts in the left
  // browser, for example 6480 against 120 for the frame. The file list is shorter, 2664 against
  // 3528, which makes room for the font controls.
  rebuildFrame = place(new QGroupBox("Join TXT files to re-create Translated DXF", client),
                       "rebuildFrame", twipsRect(6480, 120, 5775, 8895));
  textFileDrives = place(new DriveList(machine_.drives, client), "textFileDrives",
                         twipsRect(6720, 480, 5295, 315));
  textFileFolders =
      place(new FolderList(client), "textFileFolders", twipsRect(6720, 960, 5295, 1770));
  textFileSelectionHint =
      place(new QLabel("(Use CTRL or SHIFT keys to select multiple files)", client),
            "textFileSelectionHint", twipsRect(6840, 2880, 5295, 255));
  textFiles = place(new FileList(std::string(kTranslatedFilesWildcard), client), "textFiles",
                    twipsRect(6720, 3240, 5295, 2664));
  textFileWildcardLabel = place(new QLabel("Wildcard", client), "textFileWildcardLabel",
                                twipsRect(6720, 6240, 1455, 375));
  textFileWildcardLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  textFileWildcard = place(new QLineEdit(QString::fromUtf8(kTranslatedFilesWildcard), client),
                           "textFileWildcard", twipsRect(7680, 6240, 4335, 285));
  replaceFont = place(new CheckBox("Replace Target Unicode Font:", 0, client), "replaceFont",
                      twipsRect(6720, 6600, 3015, 375));
  replacementFontName =
      place(new QLineEdit(client), "replacementFontName", twipsRect(9720, 6600, 2295, 315));
  // Matches replaceFont, which starts at 0. The toggled signal reports changes alone, so it would
  // not bring about this first state.
  replacementFontName->setEnabled(false);
  fontExampleLabel = place(new QLabel("(Ex.SimSun)", client), "fontExampleLabel",
                           twipsRect(6720, 6960, 1215, 255));
  QPalette grey = fontExampleLabel->palette();
  grey.setColor(QPalette::WindowText, Qt::gray);
  fontExampleLabel->setPalette(grey);
  styleFontLabel = place(new QLabel("Style Font File:", client), "styleFontLabel",
                         twipsRect(7980, 6960, 1680, 315));
  styleFontLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  styleFontFile = place(new QLineEdit(client), "styleFontFile", twipsRect(9720, 6960, 2295, 315));
  // A placeholder is not part of text(), so an untouched box still gives currentOptions an empty
  // file name.
  styleFontFile->setPlaceholderText("(Ex.simsun.ttc)");
  styleFontFile->setToolTip(
      "Every text style of the drawing gets this font file, and its big font is cleared");
  styleFontLabel->setBuddy(styleFontFile);
  refreshTextFilesButton = place(new Button("Refresh List", client), "refreshTextFilesButton",
                                 twipsRect(8160, 7440, 1575, 615));
  rebuildButton = place(new Button("Re-Construct DXF", client), "rebuildButton",
                        twipsRect(9960, 7440, 2055, 615));
  openInWordButton = place(new Button("Open with MS Word", client), "openInWordButton",
                           twipsRect(6720, 8280, 1215, 615));
  samePathButton =
      place(new Button("< Same Path", client), "samePathButton", twipsRect(8160, 8280, 1575, 615));
  for (QPushButton* button :
       {refreshTextFilesButton, rebuildButton, openInWordButton, samePathButton})
    button->setFont(tahoma(9.6));
  rebuildButton->setFont(tahoma(9.6, true));

  connectBrowser(textFileDrives, textFileFolders, textFiles, textFileWildcard);
  connect(refreshTextFilesButton, &QPushButton::clicked, textFiles, &FileList::refresh);
  connect(rebuildButton, &QPushButton::clicked, this, &MainWindow::reconstruct);
  connect(textFiles, &QListWidget::itemSelectionChanged, this,
          [this] { lastChosenIn_ = textFiles; });
  connect(openInWordButton, &QPushButton::clicked, this, &MainWindow::openWithWord);
  connect(samePathButton, &QPushButton::clicked, this, &MainWindow::samePath);
  // toggled follows a change of the checked state from whatever source, so the name box keeps in
  // step with it. Clearing the check box merely disables the name box: the text stays, and
  // currentOptions still passes it on beside the replaceFont value.
  connect(replaceFont, &QCheckBox::toggled, this, [this](bool ticked) {
    replacementFontName->setEnabled(ticked);
    if (ticked) replacementFontName->setFocus();
  });
}

void MainWindow::anchorControls(QWidget* client) {
  // Each browser takes half of the extra width; the folder tree takes a share of the extra height
  // and the file list the rest, and what lies below the list moves down with the window's bottom.
  constexpr double kTree = 0.4;
  auto* layout = new AnchoredLayout(client, twipsSize(12375, 9135));
  // The four anchors say what share of the extra size the left, top, right and bottom edges move
  // by. With 1000 more across and 500 more down, the left file list keeps its left edge, its top
  // moves down 200, its right edge moves 500 and its bottom 500, so it grows by 500 by 300.
  auto browser = [layout](double left, double right, QGroupBox* frame, DriveList* drives,
                          FolderList* folders, QLabel* hint, FileList* files) {
    layout->add(frame, {left, 0, right, 1});
    layout->add(drives, {left, 0, right, 0});
    layout->add(folders, {left, 0, right, kTree});
    // Equal anchors on opposite edges move the hint without resizing it, so it stays between the
    // tree and the list.
    layout->add(hint, {left, kTree, left, kTree});
    layout->add(files, {left, kTree, right, 1});
  };
  // Top and bottom both follow the full extra height, so these controls keep their own. Passing
  // the same value for left and right keeps the width too, as the buttons and labels need.
  auto below = [layout](double left, double right, std::initializer_list<QWidget*> widgets) {
    for (QWidget* widget : widgets) layout->add(widget, {left, 1, right, 1});
  };
  // The right edge here and the left edge of the other browser share the anchor 0.5, so the gap
  // between the frames, 5895 to 6480, stays the same at each window size.
  browser(0, 0.5, extractFrame, drawingDrives, drawingFolders, drawingSelectionHint, drawingFiles);
  below(0, 0.5, {drawingWildcard});
  below(0, 0, {drawingWildcardLabel, refreshDrawingsButton, extractButton, countButton,
               includeCoordinates, previewButton});
  browser(0.5, 1, rebuildFrame, textFileDrives, textFileFolders, textFileSelectionHint, textFiles);
  below(0.5, 1, {textFileWildcard, replacementFontName, styleFontFile});
  below(0.5, 0.5, {textFileWildcardLabel, replaceFont, fontExampleLabel, styleFontLabel,
                   refreshTextFilesButton, rebuildButton, openInWordButton, samePathButton});
}

void MainWindow::buildMenus() {
  // The menu owns the entry; the returned pointer is kept in a public field and connected below.
  auto action = [this](QMenu* menu, const char* caption, const char* name) {
    QAction* entry = menu->addAction(caption);
    entry->setObjectName(name);
    return entry;
  };
  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("fileMenu");
  extractAction = action(file, "&Extract Text From DXF", "extractAction");
  rebuildAction = action(file, "&Re-Construct DXF", "rebuildAction");
  countAction = action(file, "&Count Words", "countAction");
  previewAction = action(file, "&Preview", "previewAction");
  exitAction = action(file, "E&xit", "exitAction");
  QMenu* setup = menuBar()->addMenu("&Setup");
  setup->setObjectName("setupMenu");
  optionsAction = action(setup, "&Options", "optionsAction");
  QMenu* help = menuBar()->addMenu("&Help");
  help->setObjectName("helpMenu");
  documentationAction = action(help, "&Documentation", "documentationAction");
  aboutAction = action(help, "&About", "aboutAction");
  // A single ampersand marks the access key and a double one shows as a real ampersand, so this
  // reads "FAQ & Support".
  supportAction = action(help, "&FAQ && Support", "supportAction");

  // The entries call the same methods as the buttons, so both ways of starting a command behave
  // alike.
  connect(extractAction, &QAction::triggered, this, &MainWindow::extractText);
  connect(rebuildAction, &QAction::triggered, this, &MainWindow::reconstruct);
  connect(countAction, &QAction::triggered, this, &MainWindow::countWords);
  connect(previewAction, &QAction::triggered, this, &MainWindow::previewDrawing);
  // Goes through close() and not straight out of the program, so that closeEvent still saves the
  // settings.
  connect(exitAction, &QAction::triggered, this, &QWidget::close);
  connect(optionsAction, &QAction::triggered, this, [this] { optionsDialog_->showDialog(); });
  connect(documentationAction, &QAction::triggered, this, &MainWindow::openDocumentation);
  connect(aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
  connect(supportAction, &QAction::triggered, this, &MainWindow::openSupportPage);
}

// Ties one browser together; both sides use it with their own controls. Folder changes from a
// double-click, the settings file, a drop or samePath all arrive at pathChanged, so the files and
// the drive shown follow without further calls.
void MainWindow::connectBrowser(DriveList* drives, FolderList* folders, FileList* files,
                                QLineEdit* pattern) {
  connect(drives, &DriveList::driveChanged, this, [this, drives, folders](int index) {
    // The index fits drives() because the box was filled from that vector in the same order. When
    // setPath refuses, no pathChanged follows and the file list stays as it is.
    if (!folders->setPath(drives->drives()[index].path))
      messages_.show(this, Message{kDriveNotReady, "", Icon::Exclamation});
  });
  // showDriveOf keeps the drive list's signals blocked. Otherwise driveChanged would call setPath
  // with the drive's own path and leave the folder just opened.
  connect(folders, &FolderList::pathChanged, this, [drives, folders, files] {
    files->setFolder(folders->path());
    drives->showDriveOf(folders->path());
  });
  // textChanged comes for text set by the program as well as for typing, which selectDropped
  // relies on. Each change reads the folder again.
  connect(pattern, &QLineEdit::textChanged, files,
          [files](const QString& text) { files->setPattern(utf8(text)); });
}

void MainWindow::applySettingsFile() {
  // The setters are matched by position, and the last four all take an int, so two of them swapped
  // would still compile and load flags into the wrong boxes. The two folder setters return whether
  // the folder could be shown.
  SettingsTargets targets{
      [this](const std::string& path) { return drawingFolders->setPath(path); },
      [this](const std::string& path) { return textFileFolders->setPath(path); },
      [this](int value) { optionsDialog_->ignoreWordsWithDigits->setValue(value); },
      [this](int value) { optionsDialog_->mtext->setValue(value); },
      [this](int value) { optionsDialog_->dtext->setValue(value); },
      [this](int value) { optionsDialog_->otherObjects->setValue(value); },
  };
  // This value has no control in the window. It is held here and handed back by currentSettings,
  // so that saving does not lose it.
  reserved_ = loadSettings(machine_.settings, machine_.homeFolder, targets);
  KeyValueSettings more = KeyValueSettings::load(keyValueSettingsPath(machine_.settings.filePath));
  std::optional<std::string> codePage = more.get(kCodePageKey);
  // A missing key and the word for the drawing's own code page both lead to the empty name.
  optionsDialog_->setCodePageName(codePage && *codePage != kFromTheDrawing ? *codePage : "");
  // A missing key compares unequal to "1", so analysis is off until it has been saved as on.
  optionsDialog_->analysis->setValue(more.get(kAnalysisKey) == "1" ? 1 : 0);
  std::optional<std::string> translationFile = more.get(kTranslationFileKey);
  // Set first, so that a missing key or an unknown word ends at the text pair.
  optionsDialog_->setTranslationFile(TranslationFile::TextPair);
  for (const auto& [file, word] : kTranslationFileWords)
    if (translationFile == word) optionsDialog_->setTranslationFile(file);
  restorePlacement(more.get(kWindowKey), more.get(kMaximizedKey) == "1");
  optionsDialog_->restorePlacement(more.get(kOptionsWindowKey));
  statusPlacement_ = more.get(kStatusWindowKey);
}

void MainWindow::restorePlacement(const std::optional<std::string>& placement, bool maximized) {
  // The window is still hidden at this point; the state takes effect when it is shown.
  if (maximized) setWindowState(windowState() | Qt::WindowMaximized);
  // Never below the size the window was drawn at; centred when shown unless placed here.
  if (restoreWindowPlacement(*this, placement, minimumSizeHint())) placed_ = true;
}

// Runs without the placement after "Apply Changes" and with it when the window closes. Exceptions
// end here in a message box, so a file that cannot be written does not keep the window from
// closing. A failure in the first file also skips the second.
void MainWindow::saveSettings(bool withPlacement) {
  try {
    // The qualifier is needed: inside the class, the member of the same name hides the free
    // function.
    lexdraft::saveSettings(machine_.settings.filePath, currentSettings());
    // Read again first: other settings of the file stay as they are.
    const std::string morePath = keyValueSettingsPath(machine_.settings.filePath);
    KeyValueSettings more = KeyValueSettings::load(morePath);
    std::string codePage = optionsDialog_->codePageName();
    more.set(kCodePageKey, codePage.empty() ? kFromTheDrawing : codePage);
    more.set(kAnalysisKey, isChecked(optionsDialog_->analysis->value()) ? "1" : "0");
    for (const auto& [file, word] : kTranslationFileWords)
      if (file == optionsDialog_->translationFile()) more.set(kTranslationFileKey, word);
    // Without this flag the place keys are not touched, and the values just loaded go back into
    // the file unchanged.
    if (withPlacement) {
      more.set(kWindowKey, placementText(*this));
      more.set(kMaximizedKey, isMaximized() ? "1" : "0");
      // A window not opened in this run keeps the place it had.
      if (optionsDialog_->hasPlace()) more.set(kOptionsWindowKey, placementText(*optionsDialog_));
      if (statusWindow_ && statusWindow_->hasPlace())
        more.set(kStatusWindowKey, placementText(*statusWindow_));
    }
    // The calls above change the copy in memory; the file is written here, once the values are
    // complete.
    more.save(morePath);
  } catch (const std::exception& e) {
    messages_.showError(this, Message{std::string("The settings could not be saved.\r\n") +
                                          e.what(),
                                      "", Icon::None});
  }
}

// Makes a new record from the live controls at each call. A box ticked in the Options dialog
// therefore counts for the next command even before "Apply Changes", which concerns the settings
// file.
Options MainWindow::currentOptions() const {
  Options options;
  options.ignoreWordsWithDigits = optionsDialog_->ignoreWordsWithDigits->value();
  options.mtext = optionsDialog_->mtext->value();
  options.dtext = optionsDialog_->dtext->value();
  options.leader = optionsDialog_->leader->value();
  options.otherObjects = optionsDialog_->otherObjects->value();
  options.includeCoordinates = includeCoordinates->value();
  options.replaceFont = replaceFont->value();
  options.replacementFontName = utf8(replacementFontName->text());
  options.styleFontFile = utf8(styleFontFile->text().trimmed());
  options.translationFile = optionsDialog_->translationFile();
  return options;
}

CodePageChoice MainWindow::currentCodePages() const {
  std::string name = optionsDialog_->codePageName();
  // The CodePage converts to a CodePageChoice that holds for all drawings of the command.
  if (!name.empty()) return CodePage::open(name);
  return CodePageChoice::fromDrawing(ansi_);
}

// Filled by position, like the targets in applySettingsFile. The leader, coordinates and font
// choices are not part of this record.
SavedSettings MainWindow::currentSettings() const {
  return SavedSettings{drawingFolders->path(),
                       textFileFolders->path(),
                       optionsDialog_->ignoreWordsWithDigits->value(),
                       optionsDialog_->mtext->value(),
                       optionsDialog_->dtext->value(),
                       optionsDialog_->otherObjects->value(),
                       reserved_};
}

StatusWindow& MainWindow::statusWindow() {
  // The QPointer turns null when the window is deleted, as by its close box, and the next call
  // then makes a new one. A window that is merely hidden is returned with its log, and the
  // connection is made once for each window.
  if (!statusWindow_) {
    statusWindow_ = new StatusWindow(this);
    statusWindow_->restorePlacement(statusPlacement_);
    connect(statusWindow_, &StatusWindow::left, this, &MainWindow::comeForward);
  }
  return *statusWindow_;
}

// Gives null when there is no status window, for callers that must not bring one into being.
StatusWindow* MainWindow::existingStatusWindow() const {
  return statusWindow_;
}

AboutBox* MainWindow::aboutBox() const {
  return aboutBox_;
}

PreviewWindow* MainWindow::previewWindow() const {
  return previewWindow_;
}

void MainWindow::comeForward() {
  // Comes first, because a disabled window takes no input even after it has been raised and
  // activated.
  setEnabled(true);
  raise();
  activateWindow();
}

void MainWindow::extractText() {
  WindowInterface ui(*this);
  ExtractSettings settings;
  settings.jobs = defaultJobs();
  // entries() passes all listed files with their selection marks, so picking out the selected ones
  // is left to the command.
  extractSelection(drawingFolders->path(), drawingFiles->entries(), currentOptions(),
                   currentCodePages(), ui, settings);
}

void MainWindow::reconstruct() {
  WindowInterface ui(*this);
  RebuildSettings settings;
  settings.jobs = defaultJobs();
  // Works from the right browser's folder and list; the left browser plays no part here.
  reconstructSelection(textFileFolders->path(), textFiles->entries(), currentOptions(),
                       currentCodePages(), ui, settings);
}

void MainWindow::countWords() {
  // Read at the moment of the click, so the Options dialog can switch between count and analysis
  // while it is open.
  if (isChecked(optionsDialog_->analysis->value())) {
    analyseWords();
    return;
  }
  WindowInterface ui(*this);
  CountSettings settings;
  settings.jobs = defaultJobs();
  countSelection(drawingFolders->path(), drawingFiles->entries(), currentOptions(),
                 currentCodePages(), machine_.groupingSeparator, ui, settings);
}

void MainWindow::analyseWords() {
  WindowInterface ui(*this);
  // A job's table is of use without the drawing that failed: the others go on.
  CountSettings settings;
  settings.afterFailure = AfterFailure::GoOn;
  AnalysisResult result =
      analyseSelection(drawingFolders->path(), drawingFiles->entries(), currentOptions(),
                       currentCodePages(), machine_.groupingSeparator, ui, settings);
  // The table is wider than the window: rows stay whole and scroll.
  if (!result.drawings.empty()) statusWindow().keepLinesWhole();
  // With no drawing completed there is nothing worth saving. If some failed and others went
  // through, the offer is still made for those.
  if (result.outcome.completed == 0) return;
  Message offer{"Save the analysis as a CSV file for a spreadsheet?", "", Icon::None};
  // Everything but a clear Yes ends here without a file.
  if (ui.askYesNo(offer, Answer::No) != Answer::Yes) return;
  // Drawings in /home/plans give the suggestion /home/plans/analysis.csv.
  const std::string suggested = joinPath(drawingFolders->path(), "analysis.csv");
  std::string path;
  if (chooseSavePath_) {
    path = chooseSavePath_(suggested);
  } else {
    // Cancelling the dialog gives an empty string, so path is empty and the method ends without a
    // message. A chooser set in its place has to follow the same rule.
    path = QFile::encodeName(QFileDialog::getSaveFileName(this, "Save the analysis",
                                                          local(suggested), "CSV files (*.csv)"))
               .toStdString();
  }
  if (path.empty()) return;
  try {
    saveAnalysisCsv(path, result);
  } catch (const std::exception& e) {
    messages_.showError(
        this, Message{std::string("The analysis could not be saved.\r\n") + e.what(), "", Icon::None});
  }
}

void MainWindow::previewDrawing() {
  // With several files selected, the first name is the one previewed.
  auto firstSelected = [](const FileList* list) {
    std::vector<std::string> names = selectedNames(list->entries());
    return names.empty() ? std::string() : names.front();
  };
  // Starts from the list used last, or from the drawings when none has been used, and turns to the
  // other one if nothing is selected there. Suppose plan.dxf is selected on the left and then a
  // selection on the right is made and removed: textFiles was last but is empty, so plan.dxf is
  // previewed.
  FileList* list = lastChosenIn_ == textFiles ? textFiles : drawingFiles;
  if (firstSelected(list).empty()) list = list == textFiles ? drawingFiles : textFiles;
  const std::string name = firstSelected(list);
  if (name.empty()) {
    messages_.show(this, Message{"Select a drawing, or a text file whose drawing was "
                                 "re-constructed, to preview it.",
                                 "", Icon::None});
    return;
  }
  std::string drawing =
      joinPath(list == textFiles ? textFileFolders->path() : drawingFolders->path(), name);
  if (list == textFiles) {
    // A text or XLIFF file cannot be drawn, so its name is turned into that of the drawing
    // re-constructed from it. This name is worked out and not picked from a list, hence the check
    // that the file exists.
    drawing = isXliffName(drawing) ? xliffNamesFor(drawing, "").targetDrawing
                                   : pairNamesFor(drawing).targetDrawing;
    if (!fileExists(drawing)) {
      messages_.show(this,
                     Message{"Re-construct the drawing first: " + drawing + " does not exist.", "",
                             Icon::Exclamation});
      return;
    }
  }
  preview::PreviewRequest request;
  request.drawing = drawing;
  request.fallbackCodePage = machine_.ansiCodePage;
  // Override cursors pile up, so this one has to be taken off again: right after the pictures are
  // ready, or in the catch block when preparing them throws.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    preview::PreviewPictures pictures = preview::preparePreview(request, true);
    QApplication::restoreOverrideCursor();
    // Closing the preview keeps the window, so later previews reuse it and its signal is connected
    // once.
    if (!previewWindow_) {
      previewWindow_ = new PreviewWindow(this);
      connect(previewWindow_, &PreviewWindow::left, this, &MainWindow::comeForward);
    }
    previewWindow_->showPreview(drawing, std::move(pictures));
    // show() changes nothing for a window that is already visible, perhaps behind this one;
    // raise() and activateWindow() bring it to the front.
    previewWindow_->show();
    previewWindow_->raise();
    previewWindow_->activateWindow();
  } catch (const std::exception& e) {
    QApplication::restoreOverrideCursor();
    messages_.showError(this,
                        Message{std::string("The drawing could not be previewed.\r\n") + e.what(),
                                "", Icon::None});
  }
}

void MainWindow::openWithWord() {
  WindowInterface ui(*this);
  // The path of the document comes back through the callback, so the request goes through desktop_
  // and a replaced opener receives it as well.
  openSelectionInWord(textFileFolders->path(), textFiles->entries(), ui,
                      [this](const std::string& docPath) { desktop_.openFile(docPath); });
}

void MainWindow::samePath() {
  // The drive has to come first: changing it sends the folder list to the drive's own path, which
  // would undo a folder set before. For /mnt/a/plans the list goes to /mnt/a and then to
  // /mnt/a/plans. The index fits both boxes, since both were filled from machine_.drives.
  textFileDrives->setDrive(drawingDrives->drive());
  textFileFolders->setPath(drawingFolders->path());
}

void MainWindow::showAbout() {
  // Hiding the box with OK keeps the pointer, while its close box deletes it and the QPointer
  // turns null. Text, connections and position are thus made once for each box.
  if (!aboutBox_) {
    QFileInfo folder(local(machine_.programFolder));
    // The date shown is when the program folder was last changed.
    std::string text = aboutText(LEXDRAFT_VERSION, utf8(generalDate(folder.lastModified())));
    aboutBox_ = new AboutBox(displayText(text), this);
    connect(aboutBox_, &AboutBox::left, this, &MainWindow::comeForward);
    connect(aboutBox_, &AboutBox::homePageClicked, this,
            [this] { desktop_.open(QUrl(QString::fromStdString(machine_.homePage))); });
    connect(aboutBox_, &AboutBox::supportPageClicked, this, &MainWindow::openSupportPage);
    QRect area = screen()->availableGeometry();
    // rect() starts at 0,0, so the difference of the centres is the top left corner. For a box 400
    // wide on a screen 1920 wide that is 959 - 199 = 760.
    aboutBox_->move(area.center() - aboutBox_->rect().center());
  }
  aboutBox_->show();
  aboutBox_->raise();
  aboutBox_->activateWindow();
}

void MainWindow::openDocumentation() {
  desktop_.openFile(joinPath(machine_.programFolder, "Lexdraft.pdf"));
}

void MainWindow::openSupportPage() {
  desktop_.open(QUrl(QString::fromStdString(machine_.supportPage)));
}

void MainWindow::showEvent(QShowEvent* event) {
  // Centres the window at its first showing, unless restorePlacement has already given it a place.
  // Later showings leave it where the user put it.
  if (!placed_) {
    placed_ = true;
    QRect area = screen()->availableGeometry();
    // Adding pos() turns the frame's centre into an offset within the frame. A frame 800 wide at x
    // 100 has its centre at 499; on an area centred at 959 it moves to 959 - 499 + 100 = 560 and
    // then spans 560 to 1359.
    move(area.center() - frameGeometry().center() + pos());
  }
  QMainWindow::showEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (holdsFilesToDrop(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  // The same test as on entering, so the answer does not change while the pointer moves across the
  // window.
  if (holdsFilesToDrop(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  if (!holdsFilesToDrop(event->mimeData())) return;
  event->acceptProposedAction();
  openDroppedFiles(event->mimeData()->urls());
}

// Sorts the files by browser first and then opens each side once. A side that receives nothing
// keeps its folder, wildcard and selection.
void MainWindow::openDroppedFiles(const QList<QUrl>& urls) {
  QStringList drawings;
  QStringList textFilePaths;
  for (const QUrl& url : urls) {
    // Web addresses and the like can be mixed in with the files of a drop.
    if (!url.isLocalFile()) continue;
    QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
    switch (dropSideOf(path)) {
      case DropSide::Drawings:
        drawings << path;
        break;
      case DropSide::TextFiles: {
        // A skeleton file stands for its text file, which is the one the list shows.
        const QString skeletonEnd = QString::fromUtf8(kSkeletonFileSuffix.data(),
                                                      kSkeletonFileSuffix.size());
        if (path.endsWith(skeletonEnd))
          path = path.chopped(skeletonEnd.size()) +
                 QString::fromUtf8(kTextFileSuffix.data(), kTextFileSuffix.size());
        // A text file dropped together with its skeleton gives the same path twice. Kept twice,
        // the second one would come back from selectNames as not listed and needlessly change the
        // wildcard.
        if (!textFilePaths.contains(path)) textFilePaths << path;
        break;
      }
      case DropSide::None:
        break;
    }
  }
  if (!drawings.isEmpty())
    selectDropped(drawingFolders, drawingFiles, drawingWildcard,
                  QString::fromUtf8(kDrawingWildcard.data(), kDrawingWildcard.size()), drawings);
  if (!textFilePaths.isEmpty())
    selectDropped(textFileFolders, textFiles, textFileWildcard,
                  QString::fromUtf8(kTranslatedFilesWildcard.data(),
                                    kTranslatedFilesWildcard.size()),
                  textFilePaths);
  // After a drag the window it came from may still be the active one.
  activateWindow();
}

// Tries up to three times to have the names listed: with the wildcard as it stands, with the
// default, and with the hidden names added to it. Each setText reads the folder again and loses
// the selection, so selectNames has to run anew after it.
void MainWindow::selectDropped(FolderList* folders, FileList* files, QLineEdit* pattern,
                               const QString& defaultPattern, const QStringList& paths) {
  const QString folder = QFileInfo(paths.front()).absolutePath();
  // On success pathChanged has already filled the file list for the new folder when this returns,
  // so selectNames can follow directly. On failure this side stays as it was.
  if (!folders->setPath(QFile::encodeName(folder).toStdString())) return;
  std::vector<std::string> names;
  // The browser shows one folder, that of the first file. Dropping /a/x.dxf and /b/y.dxf opens /a
  // and selects x.dxf; the other is left out.
  for (const QString& path : paths)
    if (QFileInfo(path).absolutePath() == folder)
      names.push_back(QFile::encodeName(QFileInfo(path).fileName()).toStdString());
  std::vector<std::string> hidden = files->selectNames(names);
  if (hidden.empty()) return;
  // Setting the text the box already holds would send no textChanged and leave the list the same,
  // so this attempt is skipped then.
  if (pattern->text() != defaultPattern) {
    pattern->setText(defaultPattern);
    hidden = files->selectNames(names);
  }
  if (hidden.empty()) return;
  QString widened = pattern->text();
  // The names are added as further patterns after a semicolon: a wildcard of *.txt with b.xlf
  // hidden becomes *.txt;b.xlf.
  for (const std::string& name : hidden) widened += ';' + local(name);
  pattern->setText(widened);
  // The result is not looked at: a name still not listed, such as that of a file deleted since,
  // simply stays unselected.
  files->selectNames(names);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Comes before the windows are hidden, while the places to be written are those the user sees.
  saveSettings(true);
  // Every other window closes with the main window.
  if (statusWindow_) statusWindow_->hide();
  if (aboutBox_) aboutBox_->hide();
  // Closed and not just hidden, because closing is what makes the preview let its drawings go.
  if (previewWindow_) previewWindow_->close();
  optionsDialog_->hide();
  event->accept();
}

}  // namespace lexdraft::gui
