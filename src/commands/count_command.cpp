#include "commands/count_command.h"

#include "commands/drawing_at_version.h"
#include "commands/progress_dots.h"
#include "engines/count_scanner.h"
#include "foundations/drawing_check.h"
#include "foundations/line_reader.h"

namespace lexdraft {
namespace {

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
                           const std::string& groupingSeparator, UserInterface& ui) {
  CountResult result;
  SelectionSteps steps;
  steps.eachEntry = [&](const std::string& path) {
    ui.appendLog(path);
    std::uint64_t words = countDrawing(path, options, ansi, ui);
    result.totalWords += words;
    result.drawings.push_back(DrawingCount{path, words});
    ++result.outcome.completed;
    ui.appendLog("   -   Word count: " + formatCount(words, groupingSeparator) + "\r\n");
  };
  steps.afterEntries = [&] {
    ui.appendLog("Total Word count: " + formatCount(result.totalWords, groupingSeparator) + "\r\n");
  };
  runSelection(kRun, folder, entries, steps, ui, result.outcome);
  return result;
}

}  // namespace lexdraft
