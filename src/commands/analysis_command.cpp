/*
 * Counts the texts of the selected drawings and tells new texts from repeated ones. runSelection
 * drives the work through three steps set up here: one for a drawing, one for a failure and one
 * for the end. They share the result and one SeenTexts, so the order of the drawings decides which
 * occurrence is new and which is repeated. Each drawing is logged as it is counted, and the table
 * follows once the entries are done.
 */
#include "commands/analysis_command.h"

#include <algorithm>

#include "commands/drawing_at_version.h"
#include "commands/progress_dots.h"
#include "foundations/drawing_check.h"
#include "foundations/error.h"
#include "foundations/file_system.h"
#include "foundations/line_reader.h"

namespace lexdraft {
namespace {

constexpr SelectionRun kRun{
    "Analysing Text Within Files:\r\n",
    "Please select at least one file from the left-hand file list.",
    "The analysis stopped at a drawing that cannot be counted.",
    true,
};

// Characters of UTF-8 text: roughly the columns it takes on a terminal.
std::size_t characterCount(std::string_view text) {
  // Bytes of the form 10xxxxxx continue a character and are not counted: the two bytes C3 A9 of
  // "é" give 1.
  std::size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

struct AnalysedDrawing {
  RepetitionFigures figures;
  DrawingCodePage codePage;
};

// Throws lexdraft::Error, with the file and the cause.
AnalysedDrawing analyseDrawing(const std::string& path, const Options& options,
                               const CodePageChoice& codePages, SeenTexts& seen,
                               std::uint32_t index, UserInterface& ui) {
  // The check peeks at the first bytes instead of reading them, so they are still there for the
  // reader.
  auto drawing = openAtVersion<AnsiLineReader>(path, [&](AnsiLineReader& probe) {
    checkAsciiDrawing(probe.peek(kDrawingCheckBytes), path);
  });
  DrawingCodePage codePage =
      codePageForDrawing(codePages, drawing.version, drawing.codePageName, path);
  ProgressDots progress(ui, drawing.lines);
  const WordCountTarget target{drawing.version, codePage.page, scanOptionsFor(options),
                               ignoresWordsWithDigits(options), progress.callback()};
  // The texts go into seen under this index, which lets the caller take them out again if the
  // drawing fails.
  RepetitionFigures figures = analyseDrawingTexts(drawing.lines, target, seen, index);
  progress.finish();
  return AnalysedDrawing{figures, std::move(codePage)};
}

}  // namespace

AnalysisResult analyseSelection(const std::string& folder, const std::vector<FileEntry>& entries,
                                const Options& options, const CodePageChoice& codePages,
                                const std::string& groupingSeparator, UserInterface& ui,
                                const CountSettings& settings) {
  AnalysisResult result;
  SeenTexts seen;
  std::size_t width = 0;
  // Without alignment width stays 0 and padding() returns nothing. With it, the longest path sets
  // the column of the counts.
  if (settings.alignLines) {
    for (const std::string& name : selectedNames(entries))
      width = std::max(width, characterCount(joinPath(folder, name)));
  }
  auto padding = [&](const std::string& path) {
    // The minimum keeps the unsigned subtraction from wrapping. With width 12, a path of 9
    // characters gets 3 spaces and one of 15 gets none.
    return std::string(width - std::min(width, characterCount(path)), ' ');
  };
  // What joinPath put in front of the name.
  const std::size_t folderPart = joinPath(folder, "").size();
  // Relies on the path having been joined with the same folder; otherwise the cut falls in the
  // wrong place.
  auto nameOf = [&](const std::string& path) { return path.substr(folderPart); };
  SelectionSteps steps;
  steps.eachEntry = [&](const std::string& path) {
    // The index is the row the drawing will take. A failed drawing gets a row too, so its index is
    // not used again.
    const auto index = static_cast<std::uint32_t>(result.drawings.size());
    // No line break yet: the word count, or "Not counted" after a failure, completes this line.
    ui.appendLog(path);
    AnalysedDrawing analysed = [&] {
      try {
        return analyseDrawing(path, options, codePages, seen, index, ui);
      } catch (...) {
        // Texts of a drawing that is not in the table are no repetitions for the next ones.
        seen.forget(index);
        throw;
      }
    }();
    // The totals change only after the analysis has succeeded, so a failed drawing adds nothing to
    // them.
    result.total += analysed.figures;
    result.drawings.push_back(DrawingAnalysis{path, nameOf(path), analysed.figures, {}});
    ++result.outcome.completed;
    ui.appendLog(padding(path) + "   -   Word count: " +
                 formatCount(analysed.figures.all.words, groupingSeparator) + "\r\n");
    if (!analysed.codePage.warning.empty()) ui.warn(analysed.codePage.warning);
    ui.appendLog(analysed.codePage.logLine);
    // A drawing without its EOF line keeps its figures and counts as completed; it is also counted
    // as cut short.
    if (!endsWithEofLine(path)) {
      ui.showMessage(
          Message{describe(path, 0, std::string(kCutShortCause)), "", Icon::Exclamation});
      ++result.outcome.cutShort;
    }
  };
  steps.afterFailure = [&](const std::string& path) {
    // Takes the cause from the last recorded failure, so the failure must be in the outcome before
    // this step runs.
    result.drawings.push_back(
        DrawingAnalysis{path, nameOf(path), {}, result.outcome.failures.back().cause});
    ui.appendLog(padding(path) + "   -   Not counted\r\n");
  };
  steps.afterEntries = [&] {
    result.differentTexts = seen.size();
    // Failed drawings have rows as well, so the table also appears when none could be counted.
    if (!result.drawings.empty()) ui.appendLog("\r\n" + analysisTable(result, groupingSeparator));
  };
  runSelection(kRun, folder, entries, steps, ui, result.outcome, settings.afterFailure);
  return result;
}

}  // namespace lexdraft
