#include "gui/options_dialog.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>

#include "gui/check_box.h"
#include "metrics.h"

namespace lexdraft::gui {
namespace {

template <typename Control>
Control* place(Control* control, const char* name, QRect where) {
  control->setObjectName(name);
  control->setGeometry(where);
  return control;
}

}  // namespace

OptionsDialog::OptionsDialog(QWidget* owner) : QDialog(owner) {
  setObjectName("OptionsDialog");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle("Options");
  setFont(tahoma(9.6));
  setFixedSize(twipsSize(5808, 5388));

  wordCountFrame =
      place(new QGroupBox("Word Count", this), "wordCountFrame", twipsRect(120, 240, 5535, 1215));
  ignoreWordsWithDigits =
      place(new CheckBox("Ignore words witn numbers in the word-count", 1, wordCountFrame),
            "ignoreWordsWithDigits", twipsRect(240, 480, 4335, 375));
  objectsFrame = place(new QGroupBox("Extract Text From DXF Objects ", this), "objectsFrame",
                       twipsRect(120, 1680, 5535, 2775));
  mtext = place(new CheckBox("MTEXT", 1, objectsFrame), "mtext", twipsRect(240, 480, 3735, 375));
  dtext = place(new CheckBox("DTEXT", 1, objectsFrame), "dtext", twipsRect(240, 960, 3375, 495));
  otherObjects = place(new CheckBox("All Other Objects", 0, objectsFrame), "otherObjects",
                       twipsRect(240, 2040, 1935, 495));
  leader = place(new CheckBox("AcDbMLeader", 1, this), "leader", twipsRect(360, 3120, 3375, 495));
  cancelButton =
      place(new QPushButton("Cancel", this), "cancelButton", twipsRect(2040, 4680, 1695, 615));
  applyButton = place(new QPushButton("Apply Changes", this), "applyButton",
                      twipsRect(3960, 4680, 1695, 615));
  cancelButton->setAutoDefault(false);
  applyButton->setDefault(true);
  // The leader box sits over the frame's lower part, as drawn.
  leader->raise();

  connect(applyButton, &QPushButton::clicked, this, &OptionsDialog::apply);
  connect(cancelButton, &QPushButton::clicked, this, &OptionsDialog::cancel);
}

void OptionsDialog::showDialog() {
  if (!isVisible()) {
    ignoreWordsWithDigits_ = ignoreWordsWithDigits->value();
    mtext_ = mtext->value();
    dtext_ = dtext->value();
    otherObjects_ = otherObjects->value();
  }
  show();
  raise();
  activateWindow();
}

void OptionsDialog::apply() {
  emit applied();
  hide();
  emit left();
}

void OptionsDialog::cancel() {
  ignoreWordsWithDigits->setValue(ignoreWordsWithDigits_);
  mtext->setValue(mtext_);
  dtext->setValue(dtext_);
  otherObjects->setValue(otherObjects_);
  hide();
  emit left();
}

void OptionsDialog::closeEvent(QCloseEvent* event) {
  // The close box does not close the dialog: it cancels.
  event->ignore();
  cancel();
}

}  // namespace lexdraft::gui
