// Code-page conversions that stop at the first NUL of their input, as a C string ends. Private
// to the foundations; only their tests call them.
#pragma once

#include <string>
#include <string_view>

#include "foundations/code_page.h"

namespace lexdraft::detail {

// Text up to its first NUL -> bytes of the code page ("?" for what it lacks).
std::string encodeUntilNul(std::u16string_view text, const CodePage& codePage);
// Bytes up to their first zero byte -> text; malformed UTF-8 becomes U+FFFD.
std::u16string decodeUntilNul(std::string_view bytes, const CodePage& codePage);

}  // namespace lexdraft::detail
