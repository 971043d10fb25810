// The Re-construction command: every chosen text file (or XLIFF file) and its skeleton file become
// the target drawing, through the intermediate drawing that stays beside it.
#pragma once

#include <string>
#include <vector>

#include "commands/code_page_choice.h"
#include "commands/options.h"
#include "commands/selection.h"
#include "commands/user_interface.h"

namespace lexdraft {

// What the command line may ask beyond the desktop program's choice.
struct RebuildSettings {
  std::string skeletonFile;   // "": beside the text file (see pair_names.h)
  std::string targetDrawing;  // "": beside the skeleton, named after the text file
  bool dryRun = false;        // read the pair and report, write nothing and ask nothing
  AfterFailure afterFailure = AfterFailure::StopRun;
  unsigned jobs = 1;  // files handled at once (see runSelection)
};

// Re-constructs the selected entries of folder, in list order. With an empty folder each name is a
// path used as given. Each pair becomes its intermediate drawing and then its target drawing
// (see pair_names.h); each is written under a temporary name and replaces its target only when
// complete. Refused before anything is written: a file whose name does not end in "1.txt", and a
// text file without identifier lines whose skeleton has segments. A missing text file or skeleton
// file fails. The drawing's code page comes from the skeleton's copy of the header, so that a pair
// goes back into the code page it came from; the log names it and, when a font option is in force,
// what was changed. A file whose name ends in ".xlf" is a translated XLIFF file (see
// xliffNamesFor): it is read whole first, so that XML that does not parse fails before anything is
// written, and units without a usable target keep their source text and are counted as kept.
CommandOutcome reconstructSelection(const std::string& folder,
                                    const std::vector<FileEntry>& entries, const Options& options,
                                    const CodePageChoice& codePages, UserInterface& ui,
                                    const RebuildSettings& settings = {});

}  // namespace lexdraft
