// The settings file "last.txt": the two browsers' folders and four option flags, kept from one
// run to the next. Seven lines, each ended by CR LF: the left folder, the right folder, then
// ignoreWordsWithDigits, mtext, dtext, otherObjects and the reserved value as " N ".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lexdraft {

inline constexpr std::string_view kSettingsFileName = "last.txt";

// What the file holds. A new file carries the defaults below and the starting folder twice.
struct SavedSettings {
  std::string leftFolder;
  std::string rightFolder;
  int ignoreWordsWithDigits = 1;
  int mtext = 1;
  int dtext = 1;
  int otherObjects = 0;
  int reserved = 0;
};

// Where the file lives and which folder a new file names.
struct SettingsLocation {
  std::string filePath;
  std::string startFolder;
};

// The program's folder when the program may write there; otherwise the user's configuration
// folder (created when missing). Either way a first start shows the home folder.
SettingsLocation settingsLocation(const std::string& programFolder,
                                  const std::string& userConfigFolder,
                                  const std::string& homeFolder);

// What loadSettings applies the file to. Pointing a folder list fails (returns false), leaving the
// list where it was, when the folder cannot be shown.
struct SettingsTargets {
  std::function<bool(const std::string&)> pointLeftFolder;
  std::function<bool(const std::string&)> pointRightFolder;
  std::function<void(int)> setIgnoreWordsWithDigits;
  std::function<void(int)> setMText;
  std::function<void(int)> setDText;
  std::function<void(int)> setOtherObjects;
};

// Creates a missing file with the new-file values, points both folder lists at fallbackFolder and
// then at the saved folders, and sets the four flags. A line that cannot be used is skipped and
// nothing here stops start-up or throws. Returns the reserved value (0 unless the file holds 0, 1
// or 2).
int loadSettings(const SettingsLocation& location, const std::string& fallbackFolder,
                 const SettingsTargets& targets);

// Writes the seven lines to a temporary file beside the settings file and renames it over the old
// one. Throws lexdraft::Error naming the file.
void saveSettings(const std::string& filePath, const SavedSettings& settings);

}  // namespace lexdraft
