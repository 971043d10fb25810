/*
 * A check box whose state is read and set as a number: 0 unchecked, 1 checked, 2 partially
 * checked. Captions too wide for one line are wrapped by drawing the box without text first.
 */
#include "gui/check_box.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace lexdraft::gui {

CheckBox::CheckBox(const QString& caption, int value, QWidget* parent)
    : QCheckBox(caption, parent) {
  setValue(value);
}

int CheckBox::value() const {
  switch (checkState()) {
    case Qt::Unchecked:
      return 0;
    case Qt::Checked:
      return 1;
    default:
      return 2;
  }
}

// Any number but 0 and 1 shows as partially checked, so setting -1 reads back as 2.
void CheckBox::setValue(int value) {
  setCheckState(value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

// A click moves between checked and unchecked only: from partially checked it goes to checked, and
// the third state comes from setValue alone.
void CheckBox::nextCheckState() {
  setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

}  // namespace lexdraft::gui

namespace lexdraft::gui {

void CheckBox::paintEvent(QPaintEvent* event) {
  QStyleOptionButton option;
  initStyleOption(&option);
  QRect textArea = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
  if (fontMetrics().horizontalAdvance(text()) <= textArea.width()) {
    QCheckBox::paintEvent(event);
    return;
  }
  QStylePainter painter(this);
  option.text.clear();
  painter.drawControl(QStyle::CE_CheckBox, option);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(textArea.adjusted(2, 0, 0, 0),
                   Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text());
}

}  // namespace lexdraft::gui
