// The word-processor hand-off: each chosen text file is copied to its ".doc" name and handed to
// the desktop, which opens it with the program associated with ".doc" files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "commands/selection.h"
#include "commands/user_interface.h"

namespace lexdraft {

// The text file's path without its last four characters, whatever they are, then ".doc".
std::string docCopyPath(const std::string& textFilePath);

// Shows the note, then copies each selected entry of folder, in list order, over its ".doc" name
// and passes that name to openDocument. A copy that fails is reported and the next entry follows.
// With nothing selected the status window is hidden and the selection message shown.
void openSelectionInWord(const std::string& folder, const std::vector<FileEntry>& entries,
                         UserInterface& ui,
                         const std::function<void(const std::string& docPath)>& openDocument);

}  // namespace lexdraft
