#include "gui/status_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>

#include "gui/message_service.h"
#include "metrics.h"

namespace lexdraft::gui {

frmStatus::frmStatus(QWidget* owner) : QDialog(owner) {
  setObjectName("frmStatus");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle("Status window");
  setFont(tahoma(9.6));
  setFixedSize(twipsSize(12015, 5055));

  texto = new QPlainTextEdit(this);
  texto->setObjectName("texto");
  texto->setGeometry(twipsRect(120, 120, 11775, 3975));
  texto->setFont(courierNew(9.6));
  texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  texto->setLineWrapMode(QPlainTextEdit::WidgetWidth);

  Command4 = new QPushButton("Close Window", this);
  Command4->setObjectName("Command4");
  Command4->setGeometry(twipsRect(10200, 4320, 1695, 615));
  Command4->setDefault(true);
  Command4->setVisible(false);
  connect(Command4, &QPushButton::clicked, this, [this] {
    hide();
    emit left();
  });
}

void frmStatus::replaceLog(std::string_view text) {
  log_ = text;
  texto->setPlainText(displayText(text));
}

void frmStatus::appendLog(std::string_view text) {
  log_ += text;
  QTextCursor end(texto->document());
  end.movePosition(QTextCursor::End);
  end.insertText(displayText(text));
  texto->verticalScrollBar()->setValue(texto->verticalScrollBar()->maximum());
}

void frmStatus::showWindow() {
  if (!placed_) {
    placed_ = true;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect area = screen->availableGeometry();
      move(area.center() - rect().center());
    }
  }
  show();
  raise();
  repaintNow();
}

void frmStatus::repaintNow() {
  if (!isVisible()) return;
  repaint();
  // Lets the window system map and draw the window; the user's input waits for the command.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmStatus::setCloseButtonVisible(bool visible) {
  Command4->setVisible(visible);
  if (visible) Command4->setFocus();
}

void frmStatus::closeEvent(QCloseEvent* event) {
  event->accept();
  emit left();
}

}  // namespace lexdraft::gui
