/*
 * Chooses, reads and writes the settings file behind the folder lists and option flags.
 * settingsLocation gives the path; loadSettings creates a missing file through saveSettings, reads
 * it back and hands its lines to the callbacks in SettingsTargets. Lines are known only by their
 * position, so the order in saveSettings and the indexes in loadSettings must change together.
 * Loading swallows the failure of a step, while saveSettings lets it reach the caller.
 */
#include "shell/settings.h"

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <vector>

#include "foundations/error.h"
#include "foundations/file_system.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"
#include "foundations/platform.h"

namespace lexdraft {
namespace {

// A flag line's value: an integer with blanks around it, accepted when it is 0, 1 or 2.
std::optional<int> parseFlagLine(std::string_view line) {
  std::size_t begin = line.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return std::nullopt;
  std::size_t end = line.find_last_not_of(" \t") + 1;
  std::string_view digits = line.substr(begin, end - begin);
  // from_chars reads a minus sign but no plus, so one plus is dropped first: " +1 " gives 1, while
  // "-1" parses and then fails the range check.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The number must fill the whole trimmed text: "1x" stops at the x and is refused, as is a value
  // too large for int.
  if (error != std::errc() || rest != digits.data() + digits.size()) return std::nullopt;
  if (value < 0 || value > 2) return std::nullopt;
  return value;
}

bool writableFolder(const std::string& folder) {
  return !folder.empty() && platform::canWriteInto(folder);
}

std::string flagLine(int value) {
  std::string line(1, ' ');
  line += std::to_string(value);
  line += ' ';
  return line;
}

// A step of loading that fails is skipped; the next one runs.
template <typename Step>
void attempt(Step step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

// The first seven lines of the file; fewer when it is shorter, none when it cannot be read.
std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  try {
    AnsiLineReader reader(path);
    std::string_view line;
    while (lines.size() < 7 && reader.next(line)) lines.emplace_back(line);
  } catch (const std::exception&) {
  }
  return lines;
}

}  // namespace

SettingsLocation settingsLocation(const std::string& programFolder,
                                  const std::string& userConfigFolder,
                                  const std::string& homeFolder) {
  if (writableFolder(programFolder))
    return {joinPath(programFolder, kSettingsFileName), homeFolder};
  // With an error code a folder that cannot be created does not throw here; the path is returned
  // all the same.
  std::error_code ignored;
  std::filesystem::create_directories(platform::fromUtf8(userConfigFolder), ignored);
  return {joinPath(userConfigFolder, kSettingsFileName), homeFolder};
}

int loadSettings(const SettingsLocation& location, const std::string& fallbackFolder,
                 const SettingsTargets& targets) {
  // Only the two folders are given; the flags and the reserved value take their defaults from
  // SavedSettings.
  SavedSettings fresh{location.startFolder, location.startFolder};
  if (!fileExists(location.filePath)) {
    try {
      saveSettings(location.filePath, fresh);
    } catch (const std::exception&) {
      // Start-up goes on with the values a new file would hold.
    }
  }
  std::vector<std::string> lines = readLines(location.filePath);
  // An unreadable or empty file is replaced in memory by the lines of a new one, so both cases
  // take the same path below.
  if (lines.empty()) {
    lines = {fresh.leftFolder,        fresh.rightFolder,     flagLine(fresh.ignoreWordsWithDigits),
             flagLine(fresh.mtext),   flagLine(fresh.dtext), flagLine(fresh.otherObjects),
             flagLine(fresh.reserved)};
  }

  // The fallback comes first because a failed pointing leaves the list where it was: when the
  // saved folder is gone, the list stays at the fallback.
  attempt([&] { targets.pointLeftFolder(fallbackFolder); });
  attempt([&] { targets.pointRightFolder(fallbackFolder); });
  if (lines.size() > 0) attempt([&] { targets.pointLeftFolder(lines[0]); });
  if (lines.size() > 1) attempt([&] { targets.pointRightFolder(lines[1]); });
  const std::function<void(int)>* flags[] = {&targets.setIgnoreWordsWithDigits, &targets.setMText,
                                             &targets.setDText, &targets.setOtherObjects};
  // Flags start at the third line, hence i + 2. A file of four lines sets the first two flags and
  // leaves the others untouched.
  for (std::size_t i = 0; i < 4 && i + 2 < lines.size(); ++i) {
    if (std::optional<int> value = parseFlagLine(lines[i + 2]))
      attempt([&] { (*flags[i])(*value); });
  }
  std::optional<int> reserved = lines.size() > 6 ? parseFlagLine(lines[6]) : std::nullopt;
  return reserved.value_or(0);
}

void saveSettings(const std::string& filePath, const SavedSettings& settings) {
  AnsiLineWriter file(filePath);
  file.writeLine(settings.leftFolder);
  file.writeLine(settings.rightFolder);
  for (int value : {settings.ignoreWordsWithDigits, settings.mtext, settings.dtext,
                    settings.otherObjects, settings.reserved})
    file.writeLine(flagLine(value));
  file.commit();
}

}  // namespace lexdraft
