// Strings for the JSON the commands print.
#pragma once

#include <string>
#include <string_view>

namespace lexdraft {

// text as a quoted JSON string; bytes that are not UTF-8 become U+FFFD.
std::string jsonString(std::string_view text);

}  // namespace lexdraft
