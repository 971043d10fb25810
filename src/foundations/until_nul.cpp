/*
 * Cuts the input at its first NUL before conversion; without one, find gives npos and the whole
 * input goes through.
 */
#include "until_nul.h"

namespace lexdraft::detail {

std::string encodeUntilNul(std::u16string_view text, const CodePage& codePage) {
  return codePage.encode(text.substr(0, text.find(u'\0')));
}

std::u16string decodeUntilNul(std::string_view bytes, const CodePage& codePage) {
  return codePage.decode(bytes.substr(0, bytes.find('\0')));
}

}  // namespace lexdraft::detail
