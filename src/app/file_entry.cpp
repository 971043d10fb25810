#include "app/file_entry.h"

namespace lexdraft {

std::vector<std::string> selectedNames(const std::vector<FileEntry>& entries) {
  std::vector<std::string> names;
  for (const FileEntry& entry : entries)
    if (entry.selected) names.push_back(entry.name);
  return names;
}

}  // namespace lexdraft
