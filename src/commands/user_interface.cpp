#include "commands/user_interface.h"

namespace lexdraft {

void UserInterface::reportMissingIdentifiers(const std::vector<std::string>& identifiers) {
  for (const std::string& identifier : identifiers) {
    showMessage(Message{"Error in file: wrong structure or corrupted identifier " + identifier, "",
                        Icon::None});
  }
}

}  // namespace lexdraft
