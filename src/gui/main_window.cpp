#include "gui/main_window.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>

#include "button.h"
#include "commands/count_command.h"
#include "commands/extract_command.h"
#include "commands/rebuild_command.h"
#include "foundations/file_system.h"
#include "gui/about_box.h"
#include "gui/check_box.h"
#include "gui/drive_list.h"
#include "gui/file_list.h"
#include "gui/folder_list.h"
#include "gui/setup_dialog.h"
#include "gui/status_window.h"
#include "metrics.h"
#include "shell/about_text.h"
#include "shell/hand_off.h"
#include "window_interface.h"

namespace lexdraft::gui {
namespace {

constexpr const char* kDriveNotReady = "Drive not ready, please try another drive";

template <typename Control>
Control* place(Control* control, const char* name, QRect where) {
  control->setObjectName(name);
  control->setGeometry(where);
  return control;
}

QString local(const std::string& bytes) {
  return QFile::decodeName(QByteArray::fromStdString(bytes));
}

std::string utf8(const QString& text) {
  return text.toUtf8().toStdString();
}

// The system's general date format: the short date and the time with seconds.
QString generalDate(const QDateTime& when) {
  QLocale locale;
  QString time = locale.timeFormat(QLocale::LongFormat);
  time.remove(QLatin1Char('t'));  // the time zone
  return locale.toString(when.date(), QLocale::ShortFormat) + ' ' +
         locale.toString(when.time(), time.trimmed());
}

}  // namespace

Main::Main(MainSetup setup)
    : machine_(std::move(setup)), ansi_(CodePage::open(machine_.ansiCodePage)) {
  setObjectName("Main");
  setWindowTitle("Lexdraft - Translate CAD drawings with your favorite CAT / TM");
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(tahoma(9));

  auto* client = new QWidget(this);
  client->setFixedSize(twipsSize(12375, 9135));
  setCentralWidget(client);
  buildLeftBrowser(client);
  buildRightBrowser(client);
  buildMenus();
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  options_ = new frmSetup(this);
  connect(options_, &frmSetup::applied, this, &Main::saveSettings);
  connect(options_, &frmSetup::left, this, &Main::comeForward);

  applySettingsFile();
}

Main::~Main() = default;

void Main::buildLeftBrowser(QWidget* client) {
  Frame1 = place(new QGroupBox("Extract Translatable Text From DXF Files", client), "Frame1",
                 twipsRect(120, 120, 5775, 8895));
  Drive1 = place(new DriveList(machine_.drives, client), "Drive1", twipsRect(360, 480, 5295, 315));
  Dir1 = place(new FolderList(client), "Dir1", twipsRect(360, 960, 5295, 1770));
  Label3 = place(new QLabel("(Use CTRL or SHIFT keys to select multiple files)", client), "Label3",
                 twipsRect(360, 2880, 4575, 255));
  File1 = place(new FileList("*.DXF", client), "File1", twipsRect(360, 3240, 5295, 3528));
  Label1 = place(new QLabel("Wildcard", client), "Label1", twipsRect(360, 6960, 1455, 375));
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Text1 = place(new QLineEdit("*.DXF", client), "Text1", twipsRect(1320, 6960, 4335, 285));
  Command3 =
      place(new Button("Refresh List", client), "Command3", twipsRect(1680, 7440, 1815, 615));
  Command1 =
      place(new Button("Extract Text !", client), "Command1", twipsRect(3840, 7440, 1815, 615));
  cmdCount = place(new Button("Count Words", client), "cmdCount", twipsRect(1680, 8280, 1815, 615));
  Check1 = place(new CheckBox("Include Coordinates (X,Y)", 0, client), "Check1",
                 twipsRect(3720, 8280, 2055, 495));
  for (QPushButton* button : {Command3, Command1, cmdCount}) button->setFont(tahoma(9.6));
  Command1->setFont(tahoma(9.6, true));

  connectBrowser(Drive1, Dir1, File1, Text1);
  connect(Command3, &QPushButton::clicked, File1, &FileList::refresh);
  connect(Command1, &QPushButton::clicked, this, &Main::extractText);
  connect(cmdCount, &QPushButton::clicked, this, &Main::countWords);
}

void Main::buildRightBrowser(QWidget* client) {
  Frame2 = place(new QGroupBox("Join TXT files to re-create Translated DXF", client), "Frame2",
                 twipsRect(6480, 120, 5775, 8895));
  Drive2 = place(new DriveList(machine_.drives, client), "Drive2", twipsRect(6720, 480, 5295, 315));
  Dir2 = place(new FolderList(client), "Dir2", twipsRect(6720, 960, 5295, 1770));
  Label4 = place(new QLabel("(Use CTRL or SHIFT keys to select multiple files)", client), "Label4",
                 twipsRect(6840, 2880, 5295, 255));
  File2 = place(new FileList("*-trans1.txt", client), "File2", twipsRect(6720, 3240, 5295, 2664));
  Label2 = place(new QLabel("Wildcard", client), "Label2", twipsRect(6720, 6240, 1455, 375));
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Text2 = place(new QLineEdit("*-trans1.txt", client), "Text2", twipsRect(7680, 6240, 4335, 285));
  chkFont = place(new CheckBox("Replace Target Unicode Font:", 0, client), "chkFont",
                  twipsRect(6720, 6600, 3015, 375));
  txtFont = place(new QLineEdit(client), "txtFont", twipsRect(9720, 6600, 2295, 315));
  txtFont->setEnabled(false);
  Label5 = place(new QLabel("(Ex.SimSun)", client), "Label5", twipsRect(6720, 6960, 1215, 255));
  QPalette grey = Label5->palette();
  grey.setColor(QPalette::WindowText, Qt::gray);
  Label5->setPalette(grey);
  Command4 =
      place(new Button("Refresh List", client), "Command4", twipsRect(8160, 7080, 1575, 615));
  Command2 =
      place(new Button("Re-Construct DXF", client), "Command2", twipsRect(9960, 7080, 2055, 615));
  cmdOpen =
      place(new Button("Open with MS Word", client), "cmdOpen", twipsRect(6720, 7920, 1215, 615));
  Command5 = place(new Button("< Same Path", client), "Command5", twipsRect(8160, 7920, 1575, 615));
  for (QPushButton* button : {Command4, Command2, cmdOpen, Command5}) button->setFont(tahoma(9.6));
  Command2->setFont(tahoma(9.6, true));

  connectBrowser(Drive2, Dir2, File2, Text2);
  connect(Command4, &QPushButton::clicked, File2, &FileList::refresh);
  connect(Command2, &QPushButton::clicked, this, &Main::reconstruct);
  connect(cmdOpen, &QPushButton::clicked, this, &Main::openWithWord);
  connect(Command5, &QPushButton::clicked, this, &Main::samePath);
  connect(chkFont, &QCheckBox::toggled, this, [this](bool ticked) {
    txtFont->setEnabled(ticked);
    if (ticked) txtFont->setFocus();
  });
}

void Main::buildMenus() {
  auto action = [this](QMenu* menu, const char* caption, const char* name) {
    QAction* entry = menu->addAction(caption);
    entry->setObjectName(name);
    return entry;
  };
  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("mnuFile");
  munExtract = action(file, "&Extract Text From DXF", "munExtract");
  mnuReConstruct = action(file, "&Re-Construct DXF", "mnuReConstruct");
  mnuCount = action(file, "&Count Words", "mnuCount");
  mnuExit = action(file, "E&xit", "mnuExit");
  QMenu* setup = menuBar()->addMenu("&Setup");
  setup->setObjectName("mnuSetup");
  mnuOptions = action(setup, "&Options", "mnuOptions");
  QMenu* help = menuBar()->addMenu("&Help");
  help->setObjectName("mnuHelp");
  mnuDoc = action(help, "&Documentation", "mnuDoc");
  mnuAbout = action(help, "&About", "mnuAbout");
  mnuSupport = action(help, "&FAQ && Support", "mnuSupport");

  connect(munExtract, &QAction::triggered, this, &Main::extractText);
  connect(mnuReConstruct, &QAction::triggered, this, &Main::reconstruct);
  connect(mnuCount, &QAction::triggered, this, &Main::countWords);
  connect(mnuExit, &QAction::triggered, this, &QWidget::close);
  connect(mnuOptions, &QAction::triggered, this, [this] { options_->showDialog(); });
  connect(mnuDoc, &QAction::triggered, this, &Main::openDocumentation);
  connect(mnuAbout, &QAction::triggered, this, &Main::showAbout);
  connect(mnuSupport, &QAction::triggered, this, &Main::openSupportPage);
}

void Main::connectBrowser(DriveList* drives, FolderList* folders, FileList* files,
                          QLineEdit* pattern) {
  connect(drives, &DriveList::driveChanged, this, [this, drives, folders](int index) {
    if (!folders->setPath(drives->drives()[index].path))
      messages_.show(this, Message{kDriveNotReady, "", Icon::None});
  });
  connect(folders, &FolderList::pathChanged, this, [drives, folders, files] {
    files->setFolder(folders->path());
    drives->showDriveOf(folders->path());
  });
  connect(pattern, &QLineEdit::textChanged, files,
          [files](const QString& text) { files->setPattern(utf8(text)); });
}

void Main::applySettingsFile() {
  SettingsTargets targets{
      [this](const std::string& path) { return Dir1->setPath(path); },
      [this](const std::string& path) { return Dir2->setPath(path); },
      [this](int value) { options_->chkNumbers->setValue(value); },
      [this](int value) { options_->chkMTEXT->setValue(value); },
      [this](int value) { options_->chkDTEXT->setValue(value); },
      [this](int value) { options_->chkOtros->setValue(value); },
  };
  reserved_ = loadSettings(machine_.settings, machine_.homeFolder, targets);
}

void Main::saveSettings() {
  try {
    Guardar(machine_.settings.filePath, currentSettings());
  } catch (const std::exception& e) {
    messages_.show(this, Message{std::string("The settings could not be saved.\r\n") + e.what(), "",
                                 Icon::Exclamation});
  }
}

Options Main::currentOptions() const {
  Options options;
  options.ignoreWordsWithDigits = options_->chkNumbers->value();
  options.mtext = options_->chkMTEXT->value();
  options.dtext = options_->chkDTEXT->value();
  options.leader = options_->chkLeader->value();
  options.otherObjects = options_->chkOtros->value();
  options.includeCoordinates = Check1->value();
  options.replaceFont = chkFont->value();
  options.replacementFontName = utf8(txtFont->text());
  return options;
}

SavedSettings Main::currentSettings() const {
  return SavedSettings{Dir1->path(),
                       Dir2->path(),
                       options_->chkNumbers->value(),
                       options_->chkMTEXT->value(),
                       options_->chkDTEXT->value(),
                       options_->chkOtros->value(),
                       reserved_};
}

frmStatus& Main::statusWindow() {
  if (!status_) {
    status_ = new frmStatus(this);
    connect(status_, &frmStatus::left, this, &Main::comeForward);
  }
  return *status_;
}

frmStatus* Main::existingStatusWindow() const {
  return status_;
}

frmAbout* Main::aboutBox() const {
  return about_;
}

void Main::comeForward() {
  setEnabled(true);
  raise();
  activateWindow();
}

void Main::extractText() {
  WindowInterface ui(*this);
  extractSelection(Dir1->path(), File1->entries(), currentOptions(), ansi_, ui);
}

void Main::reconstruct() {
  WindowInterface ui(*this);
  reconstructSelection(Dir2->path(), File2->entries(), currentOptions(), ansi_, ui);
}

void Main::countWords() {
  WindowInterface ui(*this);
  countSelection(Dir1->path(), File1->entries(), currentOptions(), ansi_,
                 machine_.groupingSeparator, ui);
}

void Main::openWithWord() {
  WindowInterface ui(*this);
  openSelectionInWord(Dir2->path(), File2->entries(), ui,
                      [this](const std::string& docPath) { desktop_.openFile(docPath); });
}

void Main::samePath() {
  Drive2->setDrive(Drive1->drive());
  Dir2->setPath(Dir1->path());
}

void Main::showAbout() {
  if (!about_) {
    QFileInfo folder(local(machine_.programFolder));
    std::string text = aboutText(LEXDRAFT_VERSION, utf8(generalDate(folder.lastModified())));
    about_ = new frmAbout(displayText(text), this);
    connect(about_, &frmAbout::left, this, &Main::comeForward);
    connect(about_, &frmAbout::homePageClicked, this,
            [this] { desktop_.open(QUrl(QString::fromStdString(machine_.homePage))); });
    connect(about_, &frmAbout::supportPageClicked, this, &Main::openSupportPage);
    QRect area = screen()->availableGeometry();
    about_->move(area.center() - about_->rect().center());
  }
  about_->show();
  about_->raise();
  about_->activateWindow();
}

void Main::openDocumentation() {
  desktop_.openFile(joinPath(machine_.programFolder, "Lexdraft.pdf"));
}

void Main::openSupportPage() {
  desktop_.open(QUrl(QString::fromStdString(machine_.supportPage)));
}

void Main::showEvent(QShowEvent* event) {
  if (!placed_) {
    placed_ = true;
    QRect area = screen()->availableGeometry();
    move(area.center() - frameGeometry().center() + pos());
  }
  QMainWindow::showEvent(event);
}

void Main::closeEvent(QCloseEvent* event) {
  saveSettings();
  // Every other window closes with the main window.
  if (status_) status_->hide();
  if (about_) about_->hide();
  options_->hide();
  event->accept();
}

}  // namespace lexdraft::gui
