/*
 * Copies each selected text file to a ".doc" name and passes the copy to a callback that opens it.
 * Copying and opening alternate file by file, so one failure does not hold up the rest.
 */
#include "shell/hand_off.h"

#include "foundations/error.h"
#include "foundations/file_system.h"
#include "foundations/platform.h"

namespace lexdraft {
namespace {

constexpr std::string_view kNote =
    "Please note that a .doc (MS-Word) copy of your file(s) will be created.\r\n"
    "When you finish the translation, you would need to save it\r\n"
    "in Unicode text format again overwriting the original text file.";
constexpr std::string_view kNothingSelected =
    "Please select at least one file from the right-hand file list.";

}  // namespace

// "plan.txt" loses ".txt" and becomes "plan.doc" in the same folder.
std::string docCopyPath(const std::string& textFilePath) {
  return dropLastCharacters(textFilePath, 4) + ".doc";
}

void openSelectionInWord(const std::string& folder, const std::vector<FileEntry>& entries,
                         UserInterface& ui,
                         const std::function<void(const std::string& docPath)>& openDocument) {
  // Shown before the selection is examined, so it appears even when nothing is selected.
  ui.showMessage(Message{std::string(kNote), "", Icon::None});
  bool anySelected = false;
  for (const std::string& name : selectedNames(entries)) {
    // Set before the copy is tried, so a failed copy does not also bring up the message about
    // selecting nothing.
    anySelected = true;
    std::string textFilePath = joinPath(folder, name);
    std::string docPath = docCopyPath(textFilePath);
    if (int error = platform::copyFile(textFilePath, docPath)) {
      ui.showMessage(Message{"The copy " + docPath + " could not be made.\r\n" +
                                 describe(textFilePath, 0, systemCause(error)),
                             "", Icon::Exclamation});
      // Skips openDocument, which is called only after a successful copy.
      continue;
    }
    openDocument(docPath);
  }
  if (!anySelected) {
    ui.hideStatusWindow();
    ui.showMessage(Message{std::string(kNothingSelected), "", Icon::None});
  }
}

}  // namespace lexdraft
