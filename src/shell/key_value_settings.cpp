/*
 * Keeps key=value settings as the raw lines of a text file that stands in the settings file's
 * folder. Loading takes in each line as it is, get and set work on those lines in memory, and save
 * writes them all out again in their order. Lines without "=" and keys nobody asks for therefore
 * stay in the file.
 */
#include "shell/key_value_settings.h"

#include "foundations/file_system.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"

namespace lexdraft {
namespace {

std::string_view trimmed(std::string_view text) {
  std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") + 1 - begin);
}

}  // namespace

std::string keyValueSettingsPath(const std::string& settingsFilePath) {
  return joinPath(folderOf(settingsFilePath), kKeyValueSettingsFileName);
}

KeyValueSettings KeyValueSettings::load(const std::string& path) {
  KeyValueSettings settings;
  try {
    AnsiLineReader reader(path);
    std::string_view line;
    while (reader.next(line)) settings.lines_.emplace_back(line);
  } catch (const std::exception&) {
    settings.lines_.clear();  // a file that cannot be read holds no settings
  }
  return settings;
}

std::optional<std::size_t> KeyValueSettings::find(std::string_view key) const {
  // Searches from the end, so when a key stands on two lines the last one counts, for get and set
  // alike.
  for (std::size_t i = lines_.size(); i-- > 0;) {
    std::string_view line = lines_[i];
    std::size_t equals = line.find('=');
    if (equals != std::string_view::npos && trimmed(line.substr(0, equals)) == trimmed(key))
      return i;
  }
  return std::nullopt;
}

std::optional<std::string> KeyValueSettings::get(std::string_view key) const {
  std::optional<std::size_t> at = find(key);
  if (!at) return std::nullopt;
  const std::string& line = lines_[*at];
  // The value starts after the first "=" and is not trimmed: "a = b=c" gives " b=c".
  return line.substr(line.find('=') + 1);
}

void KeyValueSettings::set(std::string_view key, std::string_view value) {
  std::string line = std::string(trimmed(key)) + "=" + std::string(value);
  // One setting, one line.
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  // An existing setting keeps its place; a new key goes to the end.
  if (std::optional<std::size_t> at = find(key)) {
    lines_[*at] = std::move(line);
  } else {
    lines_.push_back(std::move(line));
  }
}

void KeyValueSettings::save(const std::string& path) const {
  AnsiLineWriter file(path);
  for (const std::string& line : lines_) file.writeLine(line);
  file.commit();
}

}  // namespace lexdraft
