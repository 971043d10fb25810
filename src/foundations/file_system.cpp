#include "foundations/file_system.h"

#include "foundations/platform.h"

namespace lexdraft {

bool fileExists(const std::string& filename) {
  return platform::entryExists(filename);
}

std::string withNativeSeparators(std::string_view path) {
  std::string native(path);
  for (char& c : native)
    if (platform::kPathSeparators.find(c) != std::string_view::npos) c = platform::kNativeSeparator;
  return native;
}

std::string joinPath(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string path = withNativeSeparators(folder);
  if (path.back() != platform::kNativeSeparator) path += platform::kNativeSeparator;
  path += name;
  return path;
}

// Through the system's path type: on Windows "C:" and either separator count as they should.
std::string fileNameOf(std::string_view path) {
  return platform::toUtf8(platform::fromUtf8(path).filename());
}

std::string folderOf(std::string_view path) {
  return platform::toUtf8(platform::fromUtf8(path).parent_path());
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
