// The Count Words command: counts the translatable words of the chosen drawings, per drawing and
// in total, into the status log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "commands/options.h"
#include "commands/selection.h"
#include "commands/user_interface.h"
#include "foundations/code_page.h"

namespace lexdraft {

struct DrawingCount {
  std::string path;
  std::uint64_t words = 0;
};

struct CountResult {
  CommandOutcome outcome;
  std::vector<DrawingCount> drawings;  // the drawings counted to the end, in list order
  std::uint64_t totalWords = 0;
};

// Counts the selected entries of folder, in list order, and logs one line per drawing and the
// total. With an empty folder each name is a path used as given. A missing file counts 0; a file
// that cannot be read or is no ASCII DXF drawing, or whose "$ACADVER" value is no number, stops
// the count. Counts are written "#,##0" with groupingSeparator between groups of three digits.
CountResult countSelection(const std::string& folder, const std::vector<FileEntry>& entries,
                           const Options& options, const CodePage& ansi,
                           const std::string& groupingSeparator, UserInterface& ui);

// n written "#,##0": groups of three digits joined by separator.
std::string formatCount(std::uint64_t n, std::string_view separator);

}  // namespace lexdraft
