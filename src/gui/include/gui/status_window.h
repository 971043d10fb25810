// StatusWindow: the non-modal status window that shows the log of the last command, with its
// "Close Window" button (hidden while a command runs). "Close Window" hides it and keeps the log;
// its close box discards it.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <string_view>

class QPlainTextEdit;
class QPushButton;

namespace lexdraft::gui {

class StatusWindow : public QDialog {
  Q_OBJECT
 public:
  explicit StatusWindow(QWidget* owner);

  // The status log, with the CR LF line ends the commands wrote.
  const std::string& log() const { return log_; }
  // A new log wraps its long lines again.
  void replaceLog(std::string_view text);
  void appendLog(std::string_view text);
  // Comes up, or to the front, and returns at once.
  void showWindow();
  // Draws the window with its current log at once, while the command keeps the thread.
  void repaintNow();
  void setCloseButtonVisible(bool visible);
  // Long lines run on to the right, for a table wider than the window, until the next log.
  void keepLinesWhole();

  QPlainTextEdit* logText;
  QPushButton* closeButton;

  // Puts the window where it was left last time ("left,top,width,height" from lexdraft.ini).
  void restorePlacement(const std::optional<std::string>& saved);
  // True once the window has a place of its own: shown in this run or put at its saved place.
  bool hasPlace() const { return placed_; }

 signals:
  // The user left the window (Close Window or the close box).
  void left();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override {}  // Escape does not close it

 private:
  std::string log_;
  bool placed_ = false;
};

}  // namespace lexdraft::gui
