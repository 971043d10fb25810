// The Count Words command: counts the translatable words of the chosen drawings, per drawing and
// in total, into the status log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "commands/code_page_choice.h"
#include "commands/options.h"
#include "commands/selection.h"
#include "commands/user_interface.h"

namespace lexdraft {

struct DrawingCount {
  std::string path;
  std::uint64_t words = 0;
};

struct CountResult {
  CommandOutcome outcome;              // its failures are the drawings that could not be counted
  std::vector<DrawingCount> drawings;  // the drawings counted to the end, in list order
  std::uint64_t totalWords = 0;
};

// What the command line may ask beyond the desktop program's choice.
struct CountSettings {
  AfterFailure afterFailure = AfterFailure::StopRun;
  // Each path padded to the longest chosen one, so that the counts line up on a terminal, where
  // the progress dots do not stay in the log.
  bool alignLines = false;
  unsigned jobs = 1;  // drawings counted at once (see runSelection)
};

// Counts the selected entries of folder, in list order, and logs one line per drawing (followed
// by the line naming its code page) and the total. With an empty folder each name is a path used
// as given. A file that is missing, cannot be read or is no ASCII DXF drawing, or whose "$ACADVER"
// value is no number, fails. Counts are written "#,##0" with groupingSeparator between groups of
// three digits.
CountResult countSelection(const std::string& folder, const std::vector<FileEntry>& entries,
                           const Options& options, const CodePageChoice& codePages,
                           const std::string& groupingSeparator, UserInterface& ui,
                           const CountSettings& settings = {});

// n written "#,##0": groups of three digits joined by separator.
std::string formatCount(std::uint64_t n, std::string_view separator);

}  // namespace lexdraft
