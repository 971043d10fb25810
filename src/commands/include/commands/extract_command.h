// The Extraction command: every chosen drawing becomes its translation files beside it.
#pragma once

#include <string>
#include <vector>

#include "commands/code_page_choice.h"
#include "commands/options.h"
#include "commands/selection.h"
#include "commands/user_interface.h"

namespace lexdraft {

// What the command line may ask beyond the desktop program's choice.
struct ExtractSettings {
  std::string outputFolder;  // "": each pair beside its drawing
  AfterFailure afterFailure = AfterFailure::StopRun;
  unsigned jobs = 1;  // drawings extracted at once (see runSelection)
};

// Extracts the selected entries of folder, in list order. With an empty folder each name is a
// path used as given. Options choose the text pair or an XLIFF file (NAME.xlf, which names its
// skeleton) beside the skeleton. Both files are written under temporary names and replace the old
// ones only when complete. Each drawing's log names its code page. Replacing a text file that
// exists (it may hold a translation) is asked with No as the default answer.
CommandOutcome extractSelection(const std::string& folder, const std::vector<FileEntry>& entries,
                                const Options& options, const CodePageChoice& codePages,
                                UserInterface& ui, const ExtractSettings& settings = {});

}  // namespace lexdraft
