/*
 * Passes each call from the commands to the part of the main window that does the work. Message
 * boxes get the main window as their parent. Hiding and repainting ask for the existing status
 * window and do nothing when there is none, while the other status calls go through
 * statusWindow().
 */
#include "window_interface.h"

#include "gui/file_list.h"
#include "gui/main_window.h"
#include "gui/status_window.h"
#include "shell/text_file_problems.h"

namespace lexdraft::gui {

void WindowInterface::replaceLog(std::string_view text) {
  main_.statusWindow().replaceLog(text);
}

void WindowInterface::appendLog(std::string_view text) {
  main_.statusWindow().appendLog(text);
}

void WindowInterface::showStatusWindow() {
  main_.statusWindow().showWindow();
}

void WindowInterface::hideStatusWindow() {
  if (StatusWindow* status = main_.existingStatusWindow()) status->hide();
}

void WindowInterface::repaintStatusWindow() {
  if (StatusWindow* status = main_.existingStatusWindow()) status->repaintNow();
}

void WindowInterface::setCloseButtonVisible(bool visible) {
  main_.statusWindow().setCloseButtonVisible(visible);
}

Answer WindowInterface::askYesNo(const Message& question, Answer defaultAnswer) {
  return main_.messages().ask(&main_, question, defaultAnswer);
}

void WindowInterface::showMessage(const Message& message) {
  main_.messages().show(&main_, message);
}

// Puts the cause on a line of its own below the failure message, in one box.
void WindowInterface::reportFailure(std::string_view failureMessage, std::string_view cause) {
  main_.messages().showError(
      &main_, Message{std::string(failureMessage) + "\r\n" + std::string(cause), "", Icon::None});
}

void WindowInterface::reportTextFileProblems(const std::string& textFile,
                                             const TextFileReport& report) {
  // A report without problems shows no box, so callers can pass on every report.
  if (!report.clean()) main_.messages().showError(&main_, textFileProblemsMessage(textFile, report));
}

// Reaches straight into the main window's list, so it must exist by the time a command asks for
// this.
void WindowInterface::refreshDrawingList() {
  main_.drawingFiles->refresh();
}

void WindowInterface::refreshTextFileList() {
  main_.textFiles->refresh();
}

}  // namespace lexdraft::gui
