// The Extraction command: every chosen drawing becomes its translation file pair beside it.
#pragma once

#include <string>
#include <vector>

#include "commands/options.h"
#include "commands/selection.h"
#include "commands/user_interface.h"
#include "foundations/code_page.h"

namespace lexdraft {

// Extracts the selected entries of folder, in list order. With an empty folder each name is a
// path used as given. Both files of a pair are written under temporary names and replace the old
// pair only when complete.
CommandOutcome extractSelection(const std::string& folder, const std::vector<FileEntry>& entries,
                                const Options& options, const CodePage& ansi, UserInterface& ui);

}  // namespace lexdraft
