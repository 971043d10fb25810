// The inputs shared by the commands: the entries of a file list and what a run came to.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/user_interface.h"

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

// How every command ends a run in which no entry was selected: the status window goes away and
// the message asks for a file.
void endWithNothingSelected(UserInterface& ui, std::string_view message, CommandOutcome& outcome);

// The failure path shared by the commands: the status window goes away and the command's message
// comes with the actual cause (file, line, cause) on a line of its own.
void endWithFailure(UserInterface& ui, std::string_view message, const std::exception& cause,
                    CommandOutcome& outcome);

}  // namespace lexdraft
