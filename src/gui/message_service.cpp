/*
 * Builds modal message boxes from Message values and reports which button closed them. Questions,
 * notices and errors differ only in buttons and icon: each fills a stack-allocated box through
 * prepare, then passes it to run, which logs the message and blocks until the box closes.
 */
#include "gui/message_service.h"

#include <QPushButton>
#include <QTimer>

namespace lexdraft::gui {

QString displayText(std::string_view text) {
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Leaves "\n" as the sole line break, so "a\r\nb" becomes "a\nb".
  shown.remove(QLatin1Char('\r'));
  return shown;
}

namespace {

void prepare(QMessageBox& box, const Message& message, QMessageBox::Icon kind) {
  box.setWindowTitle(message.title.empty()
                         ? QString::fromUtf8(kProgramTitle.data(), kProgramTitle.size())
                         : QString::fromStdString(message.title));
  box.setText(displayText(message.text));
  // Keeps text that looks like HTML from being rendered as markup.
  box.setTextFormat(Qt::PlainText);
  // Exclamation overrides the caller's kind, even Critical from showError.
  box.setIcon(message.icon == Icon::Exclamation ? QMessageBox::Warning : kind);
}

}  // namespace

QMessageBox::StandardButton MessageService::run(QMessageBox& box, const Message& message) {
  shown_.push_back(message);
  if (responder_) {
    // Answered from inside the box's own event loop, once it is up.
    QTimer::singleShot(0, &box, [this, &box] {
      // A button the box lacks yields null, so nothing is clicked and the box stays open.
      if (QAbstractButton* button = box.button(responder_(box))) button->click();
    });
  }
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

Answer MessageService::ask(QWidget* parent, const Message& question, Answer defaultAnswer) {
  QMessageBox box(parent);
  prepare(box, question, QMessageBox::Question);
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(defaultAnswer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
  // Escape means No even when Yes is the default.
  box.setEscapeButton(QMessageBox::No);
  return run(box, question) == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void MessageService::show(QWidget* parent, const Message& message) {
  QMessageBox box(parent);
  prepare(box, message, QMessageBox::Information);
  box.setStandardButtons(QMessageBox::Ok);
  run(box, message);
}

void MessageService::showError(QWidget* parent, const Message& message) {
  QMessageBox box(parent);
  prepare(box, message, QMessageBox::Critical);
  box.setStandardButtons(QMessageBox::Ok);
  run(box, message);
}

}  // namespace lexdraft::gui
