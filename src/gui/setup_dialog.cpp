/*
 * Edits a handful of extraction and word count options held directly in check boxes. Opening the
 * dialog copies their values, Apply Changes announces the edited ones, and cancelling puts the
 * copies back. Both endings hide the dialog first and emit left() last.
 */
#include "gui/setup_dialog.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>

#include "gui/check_box.h"
#include "metrics.h"

namespace lexdraft::gui {
namespace {

// The control must already have its parent, since the rectangle is relative to it. The pointer
// comes back with its own type, ready to be stored.
template <typename Control>
Control* place(Control* control, const char* name, QRect where) {
  control->setObjectName(name);
  control->setGeometry(where);
  return control;
}

}  // namespace

frmSetup::frmSetup(QWidget* owner) : QDialog(owner) {
  setObjectName("frmSetup");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle("Options");
  setFont(tahoma(9.6));
  // The size is fixed, so the absolute places below stay right without a layout.
  setFixedSize(twipsSize(5808, 5388));

  Frame1 = place(new QGroupBox("Word Count", this), "Frame1", twipsRect(120, 240, 5535, 1215));
  chkNumbers = place(new CheckBox("Ignore words witn numbers in the word-count", 1, Frame1),
                     "chkNumbers", twipsRect(240, 480, 4335, 375));
  Frame2 = place(new QGroupBox("Extract Text From DXF Objects ", this), "Frame2",
                 twipsRect(120, 1680, 5535, 2775));
  chkMTEXT = place(new CheckBox("MTEXT", 1, Frame2), "chkMTEXT", twipsRect(240, 480, 3735, 375));
  chkDTEXT = place(new CheckBox("DTEXT", 1, Frame2), "chkDTEXT", twipsRect(240, 960, 3375, 495));
  chkOtros = place(new CheckBox("All Other Objects", 0, Frame2), "chkOtros",
                   twipsRect(240, 2040, 1935, 495));
  // Belongs to the dialog rather than to Frame2, so its place is measured from the dialog: 3120
  // less the frame's 1680 puts it 1440 below the frame's top.
  chkLeader =
      place(new CheckBox("AcDbMLeader", 1, this), "chkLeader", twipsRect(360, 3120, 3375, 495));
  cmdCancel = place(new QPushButton("Cancel", this), "cmdCancel", twipsRect(2040, 4680, 1695, 615));
  Command4 =
      place(new QPushButton("Apply Changes", this), "Command4", twipsRect(3960, 4680, 1695, 615));
  // Stops Cancel from becoming the default button when it gets the focus.
  cmdCancel->setAutoDefault(false);
  Command4->setDefault(true);
  // The leader box sits over the frame's lower part, as drawn.
  chkLeader->raise();

  connect(Command4, &QPushButton::clicked, this, &frmSetup::apply);
  connect(cmdCancel, &QPushButton::clicked, this, &frmSetup::cancel);
}

void frmSetup::showDialog() {
  // A second call on an open dialog must not copy again, or the user's unfinished edits would
  // replace the values that cancel() restores.
  if (!isVisible()) {
    numbers_ = chkNumbers->value();
    mtext_ = chkMTEXT->value();
    dtext_ = chkDTEXT->value();
    otros_ = chkOtros->value();
  }
  show();
  raise();
  activateWindow();
}

void frmSetup::apply() {
  // Comes before hiding, with the new values already in the boxes.
  emit applied();
  hide();
  emit left();
}

void frmSetup::cancel() {
  chkNumbers->setValue(numbers_);
  chkMTEXT->setValue(mtext_);
  chkDTEXT->setValue(dtext_);
  chkOtros->setValue(otros_);
  hide();
  emit left();
}

void frmSetup::closeEvent(QCloseEvent* event) {
  // The close box does not close the dialog: it cancels.
  event->ignore();
  cancel();
}

}  // namespace lexdraft::gui
