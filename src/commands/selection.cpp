#include "commands/selection.h"

#include <exception>

#include "foundations/file_system.h"

namespace lexdraft {

std::vector<std::string> selectedNames(const std::vector<FileEntry>& entries) {
  std::vector<std::string> names;
  for (const FileEntry& entry : entries)
    if (entry.selected) names.push_back(entry.name);
  return names;
}

void runSelection(const SelectionRun& run, const std::string& folder,
                  const std::vector<FileEntry>& entries, const SelectionSteps& steps,
                  UserInterface& ui, CommandOutcome& outcome) {
  ui.setCloseButtonVisible(false);
  try {
    if (run.statusWindowFirst) ui.showStatusWindow();
    ui.replaceLog(run.heading);
    bool anySelected = false;
    for (const std::string& name : selectedNames(entries)) {
      anySelected = true;
      steps.eachEntry(joinPath(folder, name));
    }
    if (steps.afterEntries) steps.afterEntries();
    ui.setCloseButtonVisible(true);
    if (steps.whenDone) steps.whenDone();
    if (!anySelected) {
      outcome.nothingSelected = true;
      ui.hideStatusWindow();
      ui.showMessage(Message{std::string(run.nothingSelected), "", Icon::None});
    }
  } catch (const std::exception& e) {
    outcome.failed = true;
    outcome.failureCause = e.what();
    ui.hideStatusWindow();
    ui.showMessage(
        Message{std::string(run.failure) + "\r\n" + outcome.failureCause, "", Icon::None});
  }
}

}  // namespace lexdraft
