#include "foundations/file_system.h"

#include "foundations/platform.h"

namespace lexdraft {

bool fileExists(const std::string& filename) {
  return platform::entryExists(filename);
}

std::string joinPath(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string path(folder);
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string dropLastCharacters(std::string_view text, std::size_t n) {
  std::size_t end = text.size();
  while (n > 0 && end > 0) {
    --end;
    // Step over UTF-8 continuation bytes so a character is dropped whole.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    --n;
  }
  return std::string(text.substr(0, end));
}

}  // namespace lexdraft
