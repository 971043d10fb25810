// The Re-construction command: every chosen text file and its skeleton file become the target
// drawing, through the intermediate drawing that stays beside it.
#pragma once

#include <string>
#include <vector>

#include "commands/options.h"
#include "commands/selection.h"
#include "commands/user_interface.h"
#include "foundations/code_page.h"

namespace lexdraft {

// Re-constructs the selected entries of folder, in list order. With an empty folder each name is a
// path used as given. Each pair becomes its intermediate drawing and then its target drawing
// (see pair_names.h); each is written under a temporary name and replaces its target only when
// complete. A missing text file reads as empty; a missing skeleton file fails.
CommandOutcome reconstructSelection(const std::string& folder,
                                    const std::vector<FileEntry>& entries, const Options& options,
                                    const CodePage& ansi, UserInterface& ui);

}  // namespace lexdraft
