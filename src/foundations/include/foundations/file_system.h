// Small file-system helpers the commands share.
#pragma once

#include <string>
#include <string_view>

namespace lexdraft {

// True when a file (or any entry) of that name exists.
bool fileExists(const std::string& filename);

// folder + the platform's separator + name; the name alone when the folder is empty, and no
// second separator when the folder already ends in one.
std::string joinPath(std::string_view folder, std::string_view name);

// The text without its last n characters (Unicode characters of the UTF-8 text).
std::string dropLastCharacters(std::string_view text, std::size_t n);

}  // namespace lexdraft
