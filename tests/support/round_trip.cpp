/*
 * Finds a drawing's version and code page through AnsiLineReader, and leaves other comparisons to
 * python3 scripts. Those helpers quote their paths and go through runPython, whose empty result
 * means success. Callers need canRunPythonHelpers first, since the command is written for a POSIX
 * shell. Each run replaces report.txt in its folder, so runs sharing a folder must not overlap.
 */
#include "support/round_trip.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "foundations/codecs.h"
#include "foundations/error.h"
#include "foundations/line_reader.h"
#include "foundations/utf8.h"
#include "foundations/version_probe.h"
#include "support/test_support.h"

namespace lexdraft::testing {

std::optional<std::int32_t> drawingVersion(const std::string& path) {
  try {
    // Built inside the try, so an Error from the reader itself also counts as no version;
    // codePageOf lets such an Error through.
    AnsiLineReader reader(path);
    return readDrawingVersion(reader);
  } catch (const Error&) {
    return std::nullopt;
  }
}

CodePage codePageOf(const std::string& path) {
  AnsiLineReader reader(path);
  std::string_view line;
  while (reader.next(line)) {
    if (line != "$DWGCODEPAGE") continue;
    // A group-code line stands between the name and its value, so the second read leaves the value
    // in line.
    if (!reader.next(line) || !reader.next(line)) break;
    std::string value(line);
    if (value.starts_with("ANSI_")) {
      try {
        // "ANSI_1251" loses its five-character prefix and opens "windows-1251". A name that raises
        // Error ends at windows-1252, as does a value without the prefix.
        return CodePage::open("windows-" + value.substr(5));
      } catch (const Error&) {
      }
    }
    break;
  }
  return CodePage::windows1252();
}

namespace {

// The UTF-8 text of one JSON string as Python's json.dumps writes it (ASCII, "\\u" escapes).
std::string jsonString(const std::string& json) {
  std::u16string text;
  // The bounds leave out the enclosing quotes, and nothing is read from an empty line.
  for (std::size_t i = 1; i + 1 < json.size(); ++i) {
    if (json[i] != '\\') {
      text.push_back(static_cast<unsigned char>(json[i]));
      continue;
    }
    const char escaped = json[++i];
    switch (escaped) {
      case 'u':
        text.push_back(static_cast<char16_t>(std::stoul(json.substr(i + 1, 4), nullptr, 16)));
        i += 4;
        break;
      case 'n':
        text.push_back(u'\n');
        break;
      case 'r':
        text.push_back(u'\r');
        break;
      case 't':
        text.push_back(u'\t');
        break;
      case 'b':
        text.push_back(u'\b');
        break;
      case 'f':
        text.push_back(u'\f');
        break;
      default:
        text.push_back(static_cast<unsigned char>(escaped));
    }
  }
  return encodeUtf8(text);
}

// Runs a helper script with python3; "" when it exits with 0, else its status and output.
std::string runPython(const std::string& script, const std::string& arguments,
                      const std::string& report) {
  const std::string command =
      "/usr/bin/python3 '" + script + "' " + arguments + " > '" + report + "' 2>&1";
  int status = std::system(command.c_str());
  return status == 0 ? std::string()
                     : "exit status " + std::to_string(status) + "\n" + readFile(report);
}

}  // namespace

bool canRunPythonHelpers() {
#ifdef _WIN32
  return false;
#else
  return true;
#endif
}

std::string makeCodePageDrawings(const std::string& folder) {
  return runPython(LEXDRAFT_CODE_PAGE_DRAWINGS, "make '" + folder + "'", folder + "/report.txt");
}

std::string shxFontsLeft(const std::vector<std::string>& drawings,
                         const std::string& scratchFolder) {
  std::string arguments = "fonts";
  for (const std::string& drawing : drawings) arguments += " '" + drawing + "'";
  return runPython(LEXDRAFT_CODE_PAGE_DRAWINGS, arguments, scratchFolder + "/report.txt");
}

std::string compareWithDxfReader(const std::string& jobs, const std::string& scratchFolder,
                                 std::size_t mustCompare) {
  const std::string jobsFile = scratchFolder + "/jobs.txt";
  writeFile(jobsFile, jobs);
  return runPython(LEXDRAFT_COMPARE_DRAWINGS,
                   "'" + jobsFile + "' " + std::to_string(mustCompare),
                   scratchFolder + "/report.txt");
}

std::size_t jobCount(const std::string& jobs) {
  // Counts line ends, so a last job without one is not counted.
  return static_cast<std::size_t>(std::count(jobs.begin(), jobs.end(), '\n'));
}

std::string textsByDxfReader(const std::string& drawing, const std::string& scratchFolder,
                             std::vector<std::string>& texts) {
  const std::string output = scratchFolder + "/texts.jsonl";
  std::string report = runPython(LEXDRAFT_DRAWING_TEXTS, "'" + drawing + "' '" + output + "'",
                                 scratchFolder + "/report.txt");
  if (!report.empty()) return report;
  // Cleared only after the script succeeded; on failure the caller's vector stays as it was.
  texts.clear();
  std::istringstream lines(readFile(output));
  for (std::string line; std::getline(lines, line);) texts.push_back(jsonString(line));
  return "";
}

}  // namespace lexdraft::testing
