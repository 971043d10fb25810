// The selection runner the three commands share: the entries of a file list, what a run came to,
// and the run itself (heading, each selected entry, nothing selected, the failure path).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/user_interface.h"

namespace lexdraft {

// One entry of a file list: a file name without folder (or a path as given, with an empty
// folder), and whether it is selected.
struct FileEntry {
  std::string name;
  bool selected = false;
};

// The selected entries of a list, in list order.
std::vector<std::string> selectedNames(const std::vector<FileEntry>& entries);

// What a run of a command came to, for exit statuses and tests.
struct CommandOutcome {
  bool failed = false;              // the failure path ran
  std::string failureCause;         // the cause added to the failure message
  std::size_t completed = 0;        // files handled to the end
  std::size_t skipped = 0;          // files not handled because the user answered No
  std::size_t missingSegments = 0;  // identifiers not found (re-construction)
  bool nothingSelected = false;
};

// What sets one command's run apart.
struct SelectionRun {
  std::string_view heading;          // replaces the log first
  std::string_view nothingSelected;  // the message when no entry is selected
  std::string_view failure;          // the message, above the cause, when an entry fails
  bool statusWindowFirst = false;    // the status window shows before the heading
};

// The steps of one command, called by runSelection.
struct SelectionSteps {
  // One selected entry: its path is the folder joined with its name.
  std::function<void(const std::string& path)> eachEntry;
  // After the last entry, while the close button is still hidden.
  std::function<void()> afterEntries;
  // Once the close button is back.
  std::function<void()> whenDone;
};

// Runs a command over the selected entries of folder, in list order. With an empty folder each
// name is a path used as given. The close button is hidden while the entries are handled. With
// nothing selected the status window goes away and the run's message asks for a file. An
// exception from any step takes the failure path: the status window goes away and the run's
// failure message comes with the actual cause (file, line, cause) on a line of its own.
void runSelection(const SelectionRun& run, const std::string& folder,
                  const std::vector<FileEntry>& entries, const SelectionSteps& steps,
                  UserInterface& ui, CommandOutcome& outcome);

}  // namespace lexdraft
