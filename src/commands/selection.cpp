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

namespace {

void recordFailure(const std::string& path, const std::exception& e, CommandOutcome& outcome) {
  if (!outcome.failed) outcome.failureCause = e.what();
  outcome.failed = true;
  outcome.failures.push_back(FailedEntry{path, e.what()});
}

void reportFailure(const SelectionRun& run, const std::exception& e, UserInterface& ui) {
  if (dynamic_cast<const Refusal*>(&e)) {
    ui.showMessage(Message{e.what(), "", Icon::None});
  } else {
    ui.reportFailure(run.failure, e.what());
  }
}

}  // namespace

void runSelection(const SelectionRun& run, const std::string& folder,
                  const std::vector<FileEntry>& entries, const SelectionSteps& steps,
                  UserInterface& ui, CommandOutcome& outcome, AfterFailure afterFailure) {
  ui.setCloseButtonVisible(false);
  std::string path;
  try {
    if (run.statusWindowFirst) ui.showStatusWindow();
    ui.replaceLog(run.heading);
    bool anySelected = false;
    for (const std::string& name : selectedNames(entries)) {
      anySelected = true;
      path = joinPath(folder, name);
      if (afterFailure == AfterFailure::StopRun) {
        steps.eachEntry(path);
        continue;
      }
      // The entry's log lines end before its message, so the log reads whole.
      try {
        steps.eachEntry(path);
      } catch (const std::exception& e) {
        recordFailure(path, e, outcome);
        if (steps.afterFailure) steps.afterFailure(path);
        reportFailure(run, e, ui);
      }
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
    recordFailure(path, e, outcome);
    ui.hideStatusWindow();
    reportFailure(run, e, ui);
  }
}

}  // namespace lexdraft
