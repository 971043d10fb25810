/*
 * Builds a dialog whose controls themselves hold the option values, so reading or setting an
 * option means reading or setting its control. showDialog() copies the current values into members
 * before the user can edit them. Apply leaves the controls as they are and announces them, while
 * cancelling or using the close box writes the copies back. Both ways hide the dialog and then
 * emit left(). The two lists keep their real values as item data, and accessor pairs translate
 * between that data and the option values.
 */
#include "gui/options_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "anchored_layout.h"
#include "foundations/code_page.h"
#include "gui/check_box.h"
#include "metrics.h"
#include "window_placement.h"

namespace lexdraft::gui {
namespace {

// Shown as the first entry of the code page list. It carries an empty QString as its data, and
// setCodePageName() falls back to it when a name cannot be used.
constexpr const char* kFromTheDrawing = "From the drawing";

// The code pages a user may choose for drawings up to AC1018: the system code pages of Windows.
constexpr std::pair<const char*, const char*> kCodePages[] = {
    {"windows-1250", "Central European"},
    {"windows-1251", "Cyrillic"},
    {"windows-1252", "Western"},
    {"windows-1253", "Greek"},
    {"windows-1254", "Turkish"},
    {"windows-1255", "Hebrew"},
    {"windows-1256", "Arabic"},
    {"windows-1257", "Baltic"},
    {"windows-1258", "Vietnamese"},
    {"windows-874", "Thai"},
    {"windows-932", "Japanese"},
    {"windows-936", "Chinese Simplified"},
    {"windows-949", "Korean"},
    {"windows-950", "Chinese Traditional"},
};

// Names and positions a control that already has its parent, then returns the same pointer with
// its concrete type, so creation and assignment to a member fit in one expression. The rectangle
// counts from the parent's top left corner, not from the dialog's.
template <typename Control>
Control* place(Control* control, const char* name, QRect where) {
  control->setObjectName(name);
  control->setGeometry(where);
  return control;
}

}  // namespace

OptionsDialog::OptionsDialog(QWidget* owner) : QDialog(owner) {
  setObjectName("OptionsDialog");
  // CustomizeWindowHint switches off the default title bar buttons, so those wanted are named one
  // by one.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle("Options");
  setFont(tahoma(9.6));

  wordCountFrame =
      place(new QGroupBox("Word Count", this), "wordCountFrame", twipsRect(120, 240, 5535, 1215));
  ignoreWordsWithDigits =
      place(new CheckBox("Ignore words with numbers in the word-count", 1, wordCountFrame),
            "ignoreWordsWithDigits", twipsRect(240, 480, 4335, 375));
  analysis = place(new CheckBox("Analysis", 0, wordCountFrame), "analysis",
                   twipsRect(240, 810, 4335, 345));
  analysis->setToolTip(
      "Count Words also shows segments, characters and repetitions per drawing and for the batch, "
      "and offers to save them as CSV");
  objectsFrame = place(new QGroupBox("Extract Text From DXF Objects ", this), "objectsFrame",
                       twipsRect(120, 1680, 5535, 2775));
  mtext = place(new CheckBox("MTEXT", 1, objectsFrame), "mtext", twipsRect(240, 480, 3735, 375));
  dtext = place(new CheckBox("DTEXT", 1, objectsFrame), "dtext", twipsRect(240, 960, 3375, 495));
  otherObjects = place(new CheckBox("All Other Objects", 0, objectsFrame), "otherObjects",
                       twipsRect(240, 2040, 1935, 495));
  // A child of the dialog, not of objectsFrame, so its place is in dialog coordinates. Its top of
  // 3120 less the frame's 1680 is 1440 within the frame, between DTEXT at 960 and All Other
  // Objects at 2040.
  leader = place(new CheckBox("AcDbMLeader", 1, this), "leader", twipsRect(360, 3120, 3375, 495));
  codePageFrame = place(new QGroupBox("Drawings up to AC1018", this), "codePageFrame",
                        twipsRect(120, 4560, 5535, 855));
  codePageLabel = place(new QLabel("Code page:", codePageFrame), "codePageLabel",
                        twipsRect(240, 390, 1215, 315));
  codePage = place(new QComboBox(codePageFrame), "codePage", twipsRect(1440, 360, 3855, 375));
  codePage->addItem(kFromTheDrawing, QString());
  // The user sees "windows-1252 (Western)", but the item data is the bare "windows-1252", which is
  // what codePageName() returns and setCodePageName() looks for.
  for (const auto& [name, script] : kCodePages)
    codePage->addItem(QString("%1 (%2)").arg(name, script), QString(name));
  codePageLabel->setBuddy(codePage);
  translationFileLabel = place(new QLabel("Translation file:", this), "translationFileLabel",
                               twipsRect(240, 5550, 1455, 315));
  translationFileChoice = place(new QComboBox(this), "translationFileChoice",
                                twipsRect(1800, 5520, 3855, 375));
  translationFileChoice->addItem("Text pair", static_cast<int>(TranslationFile::TextPair));
  translationFileChoice->addItem("XLIFF 1.2", static_cast<int>(TranslationFile::Xliff12));
  translationFileChoice->addItem("XLIFF 2.1", static_cast<int>(TranslationFile::Xliff21));
  translationFileLabel->setBuddy(translationFileChoice);
  cancelButton =
      place(new QPushButton("Cancel", this), "cancelButton", twipsRect(2040, 6120, 1695, 615));
  applyButton = place(new QPushButton("Apply Changes", this), "applyButton",
                      twipsRect(3960, 6120, 1695, 615));
  // A push button in a dialog otherwise becomes the default button while it has the focus; this
  // leaves that role to Apply Changes.
  cancelButton->setAutoDefault(false);
  applyButton->setDefault(true);
  // The leader box sits over the frame's lower part, as drawn.
  leader->raise();

  // Frames, boxes and choices widen with the dialog; the buttons keep to its bottom right corner.
  auto* layout = new AnchoredLayout(this, twipsSize(5808, 6828));
  for (QWidget* widget : std::initializer_list<QWidget*>{
           wordCountFrame, objectsFrame, leader, codePageFrame, translationFileChoice})
    layout->add(widget, {0, 0, 1, 0});
  layout->add(translationFileLabel, {});
  layout->add(cancelButton, {1, 1, 1, 1});
  layout->add(applyButton, {1, 1, 1, 1});
  // Controls inside a frame are placed against the frame, so each frame has a layout of its own,
  // based on the size it was given above. This has to come after the frames and their children
  // have their geometry.
  auto* codePageLayout = new AnchoredLayout(codePageFrame, codePageFrame->size());
  codePageLayout->add(codePageLabel, {});
  codePageLayout->add(codePage, {0, 0, 1, 0});
  for (QGroupBox* frame : {wordCountFrame, objectsFrame}) {
    auto* inner = new AnchoredLayout(frame, frame->size());
    // Finds the boxes by parentage, so a new box in either frame widens without being listed here.
    // The leader box is not found, being a child of the dialog, and is therefore added to the
    // outer layout above.
    for (CheckBox* box : frame->findChildren<CheckBox*>()) inner->add(box, {0, 0, 1, 0});
  }
  resize(layout->sizeHint());

  connect(applyButton, &QPushButton::clicked, this, &OptionsDialog::apply);
  connect(cancelButton, &QPushButton::clicked, this, &OptionsDialog::cancel);
}

void OptionsDialog::showDialog() {
  // The copies are taken only while the dialog is hidden. Calling this on an open dialog just
  // brings it forward; copying then would store half-made edits, and cancel() could no longer undo
  // them.
  if (!isVisible()) {
    ignoreWordsWithDigits_ = ignoreWordsWithDigits->value();
    analysis_ = analysis->value();
    mtext_ = mtext->value();
    dtext_ = dtext->value();
    otherObjects_ = otherObjects->value();
    codePage_ = codePageName();
    translationFile_ = translationFile();
  }
  show();
  raise();
  activateWindow();
  placed_ = true;
}

// The minimum size hint is the lower limit for a saved size. A failed restore leaves placed_ as it
// was, although the window may still have taken the saved size.
void OptionsDialog::restorePlacement(const std::optional<std::string>& saved) {
  if (restoreWindowPlacement(*this, saved, minimumSizeHint())) placed_ = true;
}

// Emits applied() while the dialog is still up and the controls hold the new values. The copies
// are not refreshed here, because the next showDialog() finds the dialog hidden and takes new
// ones.
void OptionsDialog::apply() {
  emit applied();
  hide();
  emit left();
}

void OptionsDialog::cancel() {
  ignoreWordsWithDigits->setValue(ignoreWordsWithDigits_);
  analysis->setValue(analysis_);
  mtext->setValue(mtext_);
  dtext->setValue(dtext_);
  otherObjects->setValue(otherObjects_);
  // The saved name came from an entry of the list, and entries are not removed here, so this finds
  // it again and adds nothing.
  setCodePageName(codePage_);
  setTranslationFile(translationFile_);
  hide();
  emit left();
}

std::string OptionsDialog::codePageName() const {
  return codePage->currentData().toString().toStdString();
}

// Selects the entry whose data equals the name, with case counting. An unlisted name is tried with
// CodePage::open() and, if that does not throw, joins the list for the dialog's lifetime, so a
// second call finds it directly.
void OptionsDialog::setCodePageName(const std::string& name) {
  int index = codePage->findData(QString::fromStdString(name));
  if (index < 0) {
    // A name written into the settings file by hand: offered when a converter has it.
    try {
      // Called only to see whether it throws; the result is dropped.
      CodePage::open(name);
      codePage->addItem(QString::fromStdString(name), QString::fromStdString(name));
      // New entries go to the end. The list starts with 15, at 0 to 14, so the first one added
      // gets index 15.
      index = codePage->count() - 1;
    } catch (const std::exception&) {
      index = 0;
    }
  }
  codePage->setCurrentIndex(index);
}

// The enum travels as an int in the item data, so the order of the entries may change without
// changing what is read back.
TranslationFile OptionsDialog::translationFile() const {
  return static_cast<TranslationFile>(translationFileChoice->currentData().toInt());
}

void OptionsDialog::setTranslationFile(TranslationFile file) {
  // findData() gives -1 for a value that is not listed; the maximum with 0 turns that into the
  // first entry, "Text pair".
  translationFileChoice->setCurrentIndex(
      std::max(0, translationFileChoice->findData(static_cast<int>(file))));
}

void OptionsDialog::closeEvent(QCloseEvent* event) {
  // The close box does not close the dialog: it cancels.
  event->ignore();
  cancel();
}

}  // namespace lexdraft::gui
