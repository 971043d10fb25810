#include "support/round_trip.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "foundations/codecs.h"
#include "foundations/error.h"
#include "foundations/line_reader.h"
#include "foundations/utf8.h"
#include "foundations/version_probe.h"
#include "support/test_support.h"

namespace lexdraft::testing {

std::optional<std::int32_t> drawingVersion(const std::string& path) {
  try {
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
    if (!reader.next(line) || !reader.next(line)) break;
    std::string value(line);
    if (value.starts_with("ANSI_")) {
      try {
        return CodePage::open("windows-" + value.substr(5));
      } catch (const Error&) {
      }
    }
    break;
  }
  return CodePage::windows1252();
}

namespace {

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
  return static_cast<std::size_t>(std::count(jobs.begin(), jobs.end(), '\n'));
}

}  // namespace lexdraft::testing
