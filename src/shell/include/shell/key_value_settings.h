// A settings file of "key=value" lines, for settings that the seven lines of "last.txt" have no
// room for. It lies beside "last.txt". Lines that are not read as settings (blank lines, comments,
// keys this program does not know) are kept as they are when the file is written again.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexdraft {

inline constexpr std::string_view kKeyValueSettingsFileName = "lexdraft.ini";

// The file beside the settings file at settingsFilePath.
std::string keyValueSettingsPath(const std::string& settingsFilePath);

class KeyValueSettings {
 public:
  // The lines of the file; none when it is missing or cannot be read.
  static KeyValueSettings load(const std::string& path);

  // The value of the last line for key: everything after its first "=". Blanks around a key do
  // not count; the value is taken as written.
  std::optional<std::string> get(std::string_view key) const;
  // Replaces the value of the last line for key, or adds a line at the end. Line breaks in the
  // value become blanks.
  void set(std::string_view key, std::string_view value);

  // Writes every line, each ended by CR LF, to a temporary file beside path, then renames it over
  // the old file. Throws lexdraft::Error naming the file.
  void save(const std::string& path) const;

 private:
  // The index of the last line for key.
  std::optional<std::size_t> find(std::string_view key) const;

  std::vector<std::string> lines_;
};

}  // namespace lexdraft
