/*
 * Shows the running log of a command in a text box and keeps the text as received in log_.
 * replaceLog() starts a log and appendLog() extends it, each changing both copies so that they
 * stay in step. showWindow() places the window once and has it drawn at once through repaintNow(),
 * which works even while a command keeps the event loop waiting. The Close Window button only
 * hides the window, while the title bar's close box destroys it.
 */
#include "gui/status_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>

#include "anchored_layout.h"
#include "gui/message_service.h"
#include "metrics.h"
#include "window_placement.h"

namespace lexdraft::gui {

StatusWindow::StatusWindow(QWidget* owner) : QDialog(owner) {
  setObjectName("StatusWindow");
  // Closing deletes the object, so a pointer kept elsewhere is dead afterwards. Hiding does not
  // delete it.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowTitle("Status window");
  setFont(tahoma(9.6));
  auto* layout = new AnchoredLayout(this, twipsSize(12015, 5055));

  logText = new QPlainTextEdit(this);
  logText->setObjectName("logText");
  logText->setGeometry(twipsRect(120, 120, 11775, 3975));
  logText->setFont(courierNew(9.6));
  logText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  logText->setLineWrapMode(QPlainTextEdit::WidgetWidth);

  closeButton = new QPushButton("Close Window", this);
  closeButton->setObjectName("closeButton");
  closeButton->setGeometry(twipsRect(10200, 4320, 1695, 615));
  closeButton->setDefault(true);
  closeButton->setVisible(false);
  layout->add(logText, {0, 0, 1, 1});
  layout->add(closeButton, {1, 1, 1, 1});
  resize(layout->sizeHint());
  connect(closeButton, &QPushButton::clicked, this, [this] {
    hide();
    emit left();
  });
}

void StatusWindow::replaceLog(std::string_view text) {
  log_ = text;
  // Undoes keepLinesWhole(), whose effect thus lasts until the log is next replaced.
  logText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  logText->setPlainText(displayText(text));
}

void StatusWindow::appendLog(std::string_view text) {
  log_ += text;
  // A cursor of its own writes at the end without replacing what the user has selected.
  QTextCursor end(logText->document());
  end.movePosition(QTextCursor::End);
  end.insertText(displayText(text));
  // Has to follow the insertion, which raises the maximum.
  logText->verticalScrollBar()->setValue(logText->verticalScrollBar()->maximum());
}

void StatusWindow::showWindow() {
  // Centres the window only if it has no place yet, so a restored place or one the user chose
  // stands. An 801 by 337 window on a 1920 by 1080 area at 0,0 goes to 559,371.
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

void StatusWindow::restorePlacement(const std::optional<std::string>& saved) {
  if (restoreWindowPlacement(*this, saved, minimumSizeHint())) placed_ = true;
}

void StatusWindow::repaintNow() {
  if (!isVisible()) return;
  repaint();
  // Lets the window system map and draw the window; the user's input waits for the command.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void StatusWindow::setCloseButtonVisible(bool visible) {
  closeButton->setVisible(visible);
  if (visible) closeButton->setFocus();
}

void StatusWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  emit left();
}

void StatusWindow::keepLinesWhole() {
  logText->setLineWrapMode(QPlainTextEdit::NoWrap);
}

}  // namespace lexdraft::gui
