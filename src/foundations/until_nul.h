// The two code-page conversions, each stopping at the first NUL of its input.
#pragma once

#include <string>
#include <string_view>

#include "foundations/code_page.h"

namespace lexdraft {

// Text up to its first NUL -> bytes of the code page ("?" for what it lacks).
std::string ToCodePage(std::u16string_view text, const CodePage& codePage);
// Bytes up to their first zero byte -> text; malformed UTF-8 becomes U+FFFD.
std::u16string FromCodePage(std::string_view bytes, const CodePage& codePage);

}  // namespace lexdraft
