/*
 * Picks the selected names of a file list and ends runs that cannot go on, recording the result in
 * the outcome before touching the interface.
 */
#include "app/file_entry.h"

namespace lexdraft {

std::vector<std::string> selectedNames(const std::vector<FileEntry>& entries) {
  std::vector<std::string> names;
  for (const FileEntry& entry : entries)
    if (entry.selected) names.push_back(entry.name);
  return names;
}

void endWithNothingSelected(UserInterface& ui, std::string_view message, CommandOutcome& outcome) {
  outcome.nothingSelected = true;
  ui.hideStatusWindow();
  ui.showMessage(Message{std::string(message), "", Icon::None});
}

void endWithFailure(UserInterface& ui, std::string_view message, const std::exception& cause,
                    CommandOutcome& outcome) {
  outcome.failed = true;
  // The text is copied into the outcome, which outlives the exception; the message then reuses
  // that copy.
  outcome.failureCause = cause.what();
  ui.hideStatusWindow();
  ui.showMessage(Message{std::string(message) + "\r\n" + outcome.failureCause, "", Icon::None});
}

}  // namespace lexdraft
