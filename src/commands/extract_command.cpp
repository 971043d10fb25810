#include "commands/extract_command.h"

#include <optional>

#include "commands/drawing_at_version.h"
#include "commands/overwrite_question.h"
#include "commands/pair_names.h"
#include "commands/progress_dots.h"
#include "engines/extraction_scanner.h"
#include "foundations/drawing_check.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"

namespace lexdraft {
namespace {

constexpr SelectionRun kRun{
    "Extracting Text From File:\r\n",
    "Please select at least one file from the left-hand file list.",
    "One of the target files is already open by another application. Please close them and try "
    "again.",
};
constexpr std::string_view kOverwriteQuestion =
    "WARNING: One or both of the target file(s) already exist!\r\nDo you want to override the "
    "file(s)?";

// Throws lexdraft::Error.
void extractDrawing(const DrawingPairNames& names, const Options& options, const CodePage& ansi,
                    UserInterface& ui) {
  std::optional<UnicodeLineWriter> textFile;
  std::optional<UnicodeLineWriter> skeletonFile;
  auto drawing = openAtVersion<AnsiLineReader>(names.drawing, [&](AnsiLineReader& probe) {
    checkAsciiDrawing(probe.peek(kDrawingCheckBytes), names.drawing);
    textFile.emplace(names.textFile);
    skeletonFile.emplace(names.skeletonFile);
  });
  ProgressDots progress(ui, drawing.lines);
  ScanTarget target{drawing.version, ansi,          scanOptionsFor(options),
                    *textFile,       *skeletonFile, progress.callback()};
  scanDrawing(drawing.lines, target);
  progress.finish();
  textFile->commit();
  skeletonFile->commit();
}

}  // namespace

CommandOutcome extractSelection(const std::string& folder, const std::vector<FileEntry>& entries,
                                const Options& options, const CodePage& ansi, UserInterface& ui) {
  CommandOutcome outcome;
  OverwriteQuestion overwrite(kOverwriteQuestion);
  SelectionSteps steps;
  steps.eachEntry = [&](const std::string& drawingPath) {
    DrawingPairNames names = pairNamesForDrawing(drawingPath);
    ui.appendLog(names.drawing + "\r\n");
    ui.appendLog("Target Files:\r\n");
    ui.appendLog(names.textFile + " - Use this file to translate with your CAT\r\n");
    ui.appendLog(names.skeletonFile + " - Keep this file untouched\r\n");
    ui.showStatusWindow();
    if (overwrite.allows(ui, {&names.textFile, &names.skeletonFile})) {
      extractDrawing(names, options, ansi, ui);
      ui.appendLog("The target files were successfully created.\r\n\r\n");
      ++outcome.completed;
    } else {
      ui.appendLog("Action canceled - no files were overwritten.\r\n\r\n");
      ++outcome.skipped;
    }
  };
  steps.whenDone = [&] { ui.refreshTextFileList(); };
  runSelection(kRun, folder, entries, steps, ui, outcome);
  return outcome;
}

}  // namespace lexdraft
