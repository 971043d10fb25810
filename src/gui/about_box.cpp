/*
 * Builds a fixed-size about dialog with a read-only description, two link-like labels and an OK
 * button. The labels turn a left click into a signal, which the dialog passes on as its own, so
 * opening a page is left to whoever is connected. Both the OK button and closing the window end in
 * the left signal.
 */
#include "gui/about_box.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "metrics.h"

namespace lexdraft::gui {

ClickableLabel::ClickableLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
  QFont font = tahoma(12, true);
  font.setUnderline(true);
  setFont(font);
  setAlignment(Qt::AlignCenter);
  QPalette blue = palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  setPalette(blue);
  setCursor(Qt::PointingHandCursor);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
  // The release counts only inside the label, so a user can press, drag off and let go without
  // following the link.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
  QLabel::mouseReleaseEvent(event);
}

AboutBox::AboutBox(const QString& text, QWidget* owner) : QDialog(owner) {
  setObjectName("AboutBox");
  // Applies to closing only: the OK button hides the dialog, which does not delete it.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle("About Lexdraft");
  setFixedSize(twipsSize(8175, 5415));

  description = new QPlainTextEdit(this);
  description->setObjectName("description");
  description->setGeometry(twipsRect(120, 120, 7935, 3135));
  description->setFont(tahoma(9.6));
  description->setPlainText(text);
  description->setEnabled(false);
  // Disabled so that it cannot be edited, yet as readable as normal text.
  QPalette readable = description->palette();
  // The palette keeps separate colours for each state, so the active text colour is copied over
  // the disabled one.
  readable.setColor(QPalette::Disabled, QPalette::Text,
                    readable.color(QPalette::Active, QPalette::Text));
  description->setPalette(readable);

  homePageLink = new ClickableLabel("Click Here to Visit Lexdraft Website", this);
  homePageLink->setObjectName("homePageLink");
  homePageLink->setGeometry(twipsRect(1560, 3480, 5415, 375));
  supportLink = new ClickableLabel("Click Here to Obtain Technical Support", this);
  supportLink->setObjectName("supportLink");
  supportLink->setGeometry(twipsRect(1560, 4080, 5295, 375));

  okButton = new QPushButton("OK", this);
  okButton->setObjectName("okButton");
  okButton->setGeometry(twipsRect(6600, 4680, 1455, 615));
  okButton->setFont(tahoma(9.6));
  okButton->setDefault(true);

  connect(homePageLink, &ClickableLabel::clicked, this, &AboutBox::homePageClicked);
  connect(supportLink, &ClickableLabel::clicked, this, &AboutBox::supportPageClicked);
  // Hiding sends no close event, so closeEvent does not run and left has to be emitted here.
  connect(okButton, &QPushButton::clicked, this, [this] {
    hide();
    emit left();
  });
}

void AboutBox::closeEvent(QCloseEvent* event) {
  // Accepting lets the close go ahead; Qt defers the deletion, so receivers of left still find the
  // dialog alive.
  event->accept();
  emit left();
}

}  // namespace lexdraft::gui
