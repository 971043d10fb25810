/*
 * Words the message for missing identifiers: a singular sentence for exactly one, otherwise the
 * full count and a list.
 */
#include "shell/missing_identifiers.h"

namespace lexdraft {

Message missingIdentifiersMessage(const std::vector<std::string>& identifiers) {
  constexpr std::string_view kOne = "Error in file: wrong structure or corrupted identifier ";
  if (identifiers.size() == 1)
    return Message{std::string(kOne) + identifiers.front(), "", Icon::None};
  std::string text = "Error in file: wrong structure or corrupted identifiers (" +
                     std::to_string(identifiers.size()) + "):";
  for (std::size_t i = 0; i < identifiers.size() && i < kListedIdentifiers; ++i)
    text += "\r\n" + identifiers[i];
  // With 23 identifiers the loop lists 20 and this adds "and 3 more"; exactly 20 get no such line.
  if (identifiers.size() > kListedIdentifiers)
    text += "\r\nand " + std::to_string(identifiers.size() - kListedIdentifiers) + " more";
  return Message{text, "", Icon::None};
}

}  // namespace lexdraft
