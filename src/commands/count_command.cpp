#include "commands/count_command.h"

#include <algorithm>

#include "commands/drawing_at_version.h"
#include "commands/progress_dots.h"
#include "engines/count_scanner.h"
#include "foundations/drawing_check.h"
#include "foundations/error.h"
#include "foundations/file_system.h"
#include "foundations/line_reader.h"

namespace lexdraft {
namespace {

// Characters of UTF-8 text: roughly the columns it takes on a terminal.
std::size_t characterCount(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

constexpr SelectionRun kRun{
    "Counting Words Within Text From Files:\r\n",
    "Please select at least one file from the left-hand file list.",
    "The word count stopped at a drawing that cannot be counted.",
    true,
};

// Throws lexdraft::Error, with the file and the cause.
std::uint64_t countDrawing(const std::string& path, const Options& options, const CodePage& ansi,
                           UserInterface& ui) {
  auto drawing = openAtVersion<AnsiLineReader>(path, [&](AnsiLineReader& probe) {
    checkAsciiDrawing(probe.peek(kDrawingCheckBytes), path);
  });
  ProgressDots progress(ui, drawing.lines);
  CountContext context(countOptionsFor(options), ansi, drawing.version, progress.callback());
  std::uint64_t words = countDrawingLines(drawing.lines, context);
  progress.finish();
  return words;
}

}  // namespace

std::string formatCount(std::uint64_t n, std::string_view separator) {
  std::string digits = std::to_string(n);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 * separator.size());
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

CountResult countSelection(const std::string& folder, const std::vector<FileEntry>& entries,
                           const Options& options, const CodePage& ansi,
                           const std::string& groupingSeparator, UserInterface& ui,
                           const CountSettings& settings) {
  CountResult result;
  std::size_t width = 0;
  if (settings.alignLines) {
    for (const std::string& name : selectedNames(entries))
      width = std::max(width, characterCount(joinPath(folder, name)));
  }
  auto padding = [&](const std::string& path) {
    return std::string(width - std::min(width, characterCount(path)), ' ');
  };
  SelectionSteps steps;
  steps.eachEntry = [&](const std::string& path) {
    ui.appendLog(path);
    std::uint64_t words = countDrawing(path, options, ansi, ui);
    result.totalWords += words;
    result.drawings.push_back(DrawingCount{path, words});
    ++result.outcome.completed;
    ui.appendLog(padding(path) + "   -   Word count: " + formatCount(words, groupingSeparator) +
                 "\r\n");
    if (!endsWithEofLine(path)) {
      ui.showMessage(
          Message{describe(path, 0, std::string(kCutShortCause)), "", Icon::Exclamation});
      ++result.outcome.cutShort;
    }
  };
  steps.afterFailure = [&](const std::string& path) {
    ui.appendLog(padding(path) + "   -   Not counted\r\n");
  };
  steps.afterEntries = [&] {
    ui.appendLog("Total Word count: " + formatCount(result.totalWords, groupingSeparator) + "\r\n");
  };
  runSelection(kRun, folder, entries, steps, ui, result.outcome, settings.afterFailure);
  return result;
}

}  // namespace lexdraft
