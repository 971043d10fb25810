/*
 * Counts the words of the selected drawings and logs a line for each, then the total.
 * countSelection gives runSelection callbacks: prepare logs the path and returns the work, which
 * calls countDrawing and stores its figure in the slot of its list index. countDrawing settles
 * version and code page first, since the counting target needs both. addUpCounts turns the filled
 * slots into the result afterwards, so the order in which drawings finish does not matter.
 */
#include "commands/count_command.h"

#include <algorithm>
#include <optional>

#include "commands/drawing_at_version.h"
#include "commands/progress_dots.h"
#include "engines/word_count.h"
#include "foundations/drawing_check.h"
#include "foundations/error.h"
#include "foundations/file_system.h"
#include "foundations/line_reader.h"

namespace lexdraft {
namespace {

// Characters of UTF-8 text: roughly the columns it takes on a terminal.
std::size_t characterCount(std::string_view text) {
  std::size_t n = 0;
  // Continuation bytes in UTF-8 have the form 10xxxxxx and are passed over, so a character counts
  // once, by its lead byte: the two bytes C3 A9 give 1.
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

constexpr SelectionRun kRun{
    "Counting Words Within Text From Files:\r\n",
    "Please select at least one file from the left-hand file list.",
    "The word count stopped at a drawing that cannot be counted.",
    true,
};

struct CountedDrawing {
  std::uint64_t words = 0;
  DrawingCodePage codePage;
};

// Throws lexdraft::Error, with the file and the cause.
CountedDrawing countDrawing(const std::string& path, const Options& options,
                            const CodePageChoice& codePages, IoThreads threads, UserInterface& ui) {
  // The check runs on the probe before the header is read, so a file that fails it throws before
  // any counting starts.
  auto drawing = openAtVersion<AnsiLineReader>(
      path, [&](AnsiLineReader& probe) { checkAsciiDrawing(probe.peek(kDrawingCheckBytes), path); },
      threads);
  DrawingCodePage codePage =
      codePageForDrawing(codePages, drawing.version, drawing.codePageName, path);
  // Refers to drawing.lines and lends the target a callback to itself, so both must stay in place
  // until the count returns.
  ProgressDots progress(ui, drawing.lines);
  const WordCountTarget target{drawing.version, codePage.page, scanOptionsFor(options),
                               ignoresWordsWithDigits(options), progress.callback(),
                               threads == IoThreads::Allowed};
  const std::uint64_t words = countDrawingWords(drawing.lines, target).words;
  progress.finish();
  return CountedDrawing{words, std::move(codePage)};
}

}  // namespace

std::string formatCount(std::uint64_t n, std::string_view separator) {
  std::string digits = std::to_string(n);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 * separator.size());
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in where the digits left are a multiple of three, but not before the first
    // digit: 1234567 gets one at i = 1 and i = 4, giving 1,234,567 with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

CountResult countSelection(const std::string& folder, const std::vector<FileEntry>& entries,
                           const Options& options, const CodePageChoice& codePages,
                           const std::string& groupingSeparator, UserInterface& ui,
                           const CountSettings& settings) {
  CountResult result;
  std::size_t width = 0;
  if (settings.alignLines) {
    for (const std::string& name : selectedNames(entries))
      width = std::max(width, characterCount(joinPath(folder, name)));
  }
  auto padding = [&](const std::string& path) {
    // Without alignLines width stays 0 and the padding is empty; the min keeps the unsigned
    // subtraction from wrapping then.
    return std::string(width - std::min(width, characterCount(path)), ' ');
  };
  // Each drawing's count in its place, so that drawings counted at once add up in list order.
  std::vector<std::optional<std::uint64_t>> counts(selectedNames(entries).size());
  // A drawing counted alone may take a second core for its words.
  const IoThreads threads = ioThreadsFor(entries, settings.jobs);
  SelectionSteps steps;
  steps.prepare = [&](std::size_t index, const std::string& path, UserInterface& entryUi,
                      CommandOutcome&) -> EntryWork {
    entryUi.appendLog(path);
    // index and path are copied because they are parameters of prepare, which has returned by the
    // time this runs. The inner ui hides the outer one, so the lines go to the interface handed to
    // this entry.
    return [&, index, path](UserInterface& ui, CommandOutcome& entry) {
      CountedDrawing counted = countDrawing(path, options, codePages, threads, ui);
      counts[index] = counted.words;
      ++entry.completed;
      ui.appendLog(padding(path) + "   -   Word count: " +
                   formatCount(counted.words, groupingSeparator) + "\r\n");
      // After the count's line, which holds the drawing and its count alone.
      if (!counted.codePage.warning.empty()) ui.warn(counted.codePage.warning);
      ui.appendLog(counted.codePage.logLine);
      if (!endsWithEofLine(path)) {
        ui.showMessage(
            Message{describe(path, 0, std::string(kCutShortCause)), "", Icon::Exclamation});
        ++entry.cutShort;
      }
    };
  };
  steps.afterFailure = [&](const std::string& path) {
    ui.appendLog(padding(path) + "   -   Not counted\r\n");
  };
  // Adds to result without resetting it, so a second call would double the total. Slots holding 5,
  // nothing and 7 give 12 and two drawings.
  auto addUpCounts = [&] {
    const std::vector<std::string> names = selectedNames(entries);
    for (std::size_t i = 0; i < counts.size(); ++i) {
      if (!counts[i]) continue;
      result.totalWords += *counts[i];
      result.drawings.push_back(DrawingCount{joinPath(folder, names[i]), *counts[i]});
    }
  };
  steps.afterEntries = [&] {
    addUpCounts();
    ui.appendLog("Total Word count: " + formatCount(result.totalWords, groupingSeparator) + "\r\n");
  };
  runSelection(kRun, folder, entries, steps, ui, result.outcome, settings.afterFailure,
               settings.jobs);
  // A run stopped by a failure still lists the drawings counted before it.
  if (result.outcome.failed && settings.afterFailure == AfterFailure::StopRun) addUpCounts();
  return result;
}

}  // namespace lexdraft
