// Every message box of the desktop program goes through this one service, so that tests can
// answer the real boxes as a user would.
#pragma once

#include <QMessageBox>
#include <functional>
#include <vector>

#include "commands/user_interface.h"

namespace lexdraft::gui {

class MessageService {
 public:
  // Given each box once it is up, returns the button to press. Without a responder the user
  // answers.
  using Responder = std::function<QMessageBox::StandardButton(QMessageBox& box)>;
  void setResponder(Responder responder) { responder_ = std::move(responder); }

  // Each box carries the icon of its kind: a message with the exclamation icon warns; otherwise
  // a question asks, a message informs and an error has the error icon.
  // Modal Yes/No question; the default answer is the default button.
  Answer ask(QWidget* parent, const Message& question, Answer defaultAnswer);
  // Modal message with an OK button.
  void show(QWidget* parent, const Message& message);
  // Modal message with an OK button about something that failed.
  void showError(QWidget* parent, const Message& message);

  // Every box shown so far, in order.
  const std::vector<Message>& shown() const { return shown_; }
  void clearShown() { shown_.clear(); }

 private:
  QMessageBox::StandardButton run(QMessageBox& box, const Message& message);

  Responder responder_;
  std::vector<Message> shown_;
};

// Message text with CR LF line ends as Qt shows it.
QString displayText(std::string_view text);

}  // namespace lexdraft::gui
