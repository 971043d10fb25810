// Small file-system helpers the commands share.
#pragma once

#include <string>
#include <string_view>

namespace lexdraft {

// True when a file (or any entry) of that name exists.
bool fileExists(const std::string& filename);

// folder + the system's separator + name; the name alone when the folder is empty, and no
// second separator when the folder already ends in one. On Windows the folder's "/" become "\",
// so that the paths the log shows look as Windows shows them whatever form the folder came in.
std::string joinPath(std::string_view folder, std::string_view name);

// The path with the system's separator between folders ("/" become "\" on Windows): as the
// user sees paths.
std::string withNativeSeparators(std::string_view path);

// The last part of a path, and the path without it ("" for a bare name); UTF-8 on every system.
std::string fileNameOf(std::string_view path);
std::string folderOf(std::string_view path);

// The text without its last n characters (Unicode characters of the UTF-8 text).
std::string dropLastCharacters(std::string_view text, std::size_t n);

}  // namespace lexdraft
