/*
 * Asks the user, with Yes as the default, before existing files are overwritten.
 */
#include "commands/overwrite_question.h"

#include "foundations/file_system.h"

namespace lexdraft {

bool OverwriteQuestion::allows(UserInterface& ui,
                               std::initializer_list<const std::string*> targets) {
  for (const std::string* target : targets) {
    if (fileExists(*target)) {
      answer_ = ui.askYesNo(Message{std::string(text_), "Warning - File Exists", Icon::Exclamation},
                            Answer::Yes);
      // The answer covers the whole set, so two existing targets still bring one question.
      break;
    }
  }
  return answer_ == Answer::Yes;
}

}  // namespace lexdraft
