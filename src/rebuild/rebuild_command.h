// The Re-construction command: every chosen text file and its skeleton file become the target
// drawing, through the intermediate drawing that stays beside it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/file_entry.h"
#include "app/options.h"
#include "app/user_interface.h"
#include "foundations/code_page.h"

namespace lexdraft {

// The names of one pair, all built from the text file's path.
struct PairNames {
  std::string textFilePath;
  std::string pairBase;  // textFilePath without its last five characters
  std::string skeletonFile;
  std::string intermediateDrawing;
  std::string targetDrawing;
};

PairNames pairNamesFor(const std::string& textFilePath);

// Re-constructs the selected entries of folder, in list order. With an empty folder each name is a
// path used as given.
CommandOutcome reconstructSelection(const std::string& folder,
                                    const std::vector<FileEntry>& entries, const Options& options,
                                    const CodePage& ansi, UserInterface& ui);

// Joins one pair into pairBase + ".bak" and then pairBase + ".dxf"; each is written under a
// temporary name and replaces its target only when complete. A missing text or skeleton file reads
// as empty. Returns the identifiers the text file lacked. Throws lexdraft::Error.
std::vector<std::string> reconstructPair(const std::string& textFilePath,
                                         const std::string& pairBase,
                                         std::string_view replacementFont, const CodePage& ansi);

}  // namespace lexdraft
