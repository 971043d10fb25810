// The question asked before a command replaces files that exist.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "commands/user_interface.h"

namespace lexdraft {

// One run's question. Its last answer holds for the entries that follow until it is asked again:
// after a No, an entry whose files do not exist yet is skipped too.
class OverwriteQuestion {
 public:
  explicit OverwriteQuestion(std::string_view text) : text_(text) {}

  // Asks when any of the entry's target files exists; true when the entry goes ahead.
  bool allows(UserInterface& ui, std::initializer_list<const std::string*> targets);

 private:
  std::string_view text_;
  Answer answer_ = Answer::Yes;
};

}  // namespace lexdraft
