// The window's one message for the identifiers that a translated text file lacked.
#pragma once

#include <string>
#include <vector>

#include "commands/user_interface.h"

namespace lexdraft {

inline constexpr std::size_t kListedIdentifiers = 20;

// One identifier gives the usual message; more are listed one a line, the first 20 and then how
// many more there are.
Message missingIdentifiersMessage(const std::vector<std::string>& identifiers);

}  // namespace lexdraft
