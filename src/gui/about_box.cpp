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
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
  QLabel::mouseReleaseEvent(event);
}

frmAbout::frmAbout(const QString& text, QWidget* owner) : QDialog(owner) {
  setObjectName("frmAbout");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle("About Lexdraft");
  setFixedSize(twipsSize(8175, 5415));

  txtAbout = new QPlainTextEdit(this);
  txtAbout->setObjectName("txtAbout");
  txtAbout->setGeometry(twipsRect(120, 120, 7935, 3135));
  txtAbout->setFont(tahoma(9.6));
  txtAbout->setPlainText(text);
  txtAbout->setEnabled(false);
  // Disabled so that it cannot be edited, yet as readable as normal text.
  QPalette readable = txtAbout->palette();
  readable.setColor(QPalette::Disabled, QPalette::Text,
                    readable.color(QPalette::Active, QPalette::Text));
  txtAbout->setPalette(readable);

  Label3 = new ClickableLabel("Click Here to Visit Lexdraft Website", this);
  Label3->setObjectName("Label3");
  Label3->setGeometry(twipsRect(1560, 3480, 5415, 375));
  Label1 = new ClickableLabel("Click Here to Obtain Techincal Support", this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(twipsRect(1560, 4080, 5295, 375));

  Command4 = new QPushButton("OK", this);
  Command4->setObjectName("Command4");
  Command4->setGeometry(twipsRect(6600, 4680, 1455, 615));
  Command4->setFont(tahoma(9.6));
  Command4->setDefault(true);

  connect(Label3, &ClickableLabel::clicked, this, &frmAbout::homePageClicked);
  connect(Label1, &ClickableLabel::clicked, this, &frmAbout::supportPageClicked);
  connect(Command4, &QPushButton::clicked, this, [this] {
    hide();
    emit left();
  });
}

void frmAbout::closeEvent(QCloseEvent* event) {
  event->accept();
  emit left();
}

}  // namespace lexdraft::gui
