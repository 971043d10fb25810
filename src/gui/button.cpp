/*
 * Leaves painting to QPushButton while the caption fits on one line; otherwise draws the button
 * without text and the wrapped caption over it.
 */
#include "button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace lexdraft::gui {

void Button::paintEvent(QPaintEvent* event) {
  QStyleOptionButton option;
  initStyleOption(&option);
  QRect textArea = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  if (fontMetrics().horizontalAdvance(text()) <= textArea.width()) {
    QPushButton::paintEvent(event);
    return;
  }
  QStylePainter painter(this);
  // The style would draw the caption on a single line, so it gets an empty one.
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(textArea, Qt::AlignCenter | Qt::TextWordWrap, text());
}

}  // namespace lexdraft::gui
