/*
 * Runs the extraction over the selected drawings one after another, asking first where target
 * files exist and reporting to the user interface throughout. Each drawing goes through
 * extractDrawing(), which checks it, reads its version and then scans it into a text file and a
 * skeleton file. Both are committed only after the whole scan. The first exception ends the run,
 * so the drawings after it are not tried.
 */
#include "extract/extract_command.h"

#include "extract/scanner.h"
#include "foundations/drawing_check.h"
#include "foundations/error.h"
#include "foundations/file_system.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"
#include "foundations/version_probe.h"

namespace lexdraft {
namespace {

constexpr std::string_view kOverwriteQuestion =
    "WARNING: One or both of the target file(s) already exist!\r\nDo you want to override the "
    "file(s)?";
constexpr std::string_view kNothingSelected =
    "Please select at least one file from the left-hand file list.";
// Passed on for every exception of the run, whatever its cause, together with the exception
// itself.
constexpr std::string_view kFailure =
    "One of the target files is already open by another application. Please close them and try "
    "again.";

// Drawings are read from the start twice (probe, then scan); a missing one reads as empty.
AnsiLineReader openDrawing(const std::string& path) {
  return AnsiLineReader(path, AnsiLineReader::IfMissing::ReadAsEmpty);
}

}  // namespace

void extractDrawing(const std::string& drawingPath, const std::string& basePath,
                    const Options& options, const CodePage& ansi, UserInterface& ui) {
  std::int32_t ver = 0;
  {
    AnsiLineReader probe = openDrawing(drawingPath);
    // Comes before the writers are made, so a file that fails the check throws before any output
    // is begun.
    checkAsciiDrawing(probe.peek(kDrawingCheckBytes), drawingPath);
    UnicodeLineWriter textFile(basePath + std::string(kTextFileSuffix));
    UnicodeLineWriter skeletonFile(basePath + std::string(kSkeletonFileSuffix));
    ver = readDrawingVersion(probe);

    // Reading the version uses up lines of the probe, and the scan needs them all, so it gets a
    // reader of its own.
    AnsiLineReader lines = openDrawing(drawingPath);
    std::uint64_t nextReport = 0;
    ScanTarget target{ver,
                      ansi,
                      ScanOptions{isChecked(options.chkDTEXT), isChecked(options.chkMTEXT),
                                  isChecked(options.chkLeader), isChecked(options.chkOtros),
                                  isChecked(options.Check1)},
                      textFile,
                      skeletonFile,
                      [&] {
                        ui.appendLog(".");
                        ui.repaintStatusWindow();
                        // The callback runs at every tenth segment, but progress is reported only
                        // after another 4 MiB: a report at byte 1,000 puts the next at 4,195,304
                        // or later. Starting from 0 makes the first call report.
                        if (lines.bytesConsumed() >= nextReport) {
                          ui.reportProgress(lines.bytesConsumed(), lines.fileSize());
                          nextReport = lines.bytesConsumed() + (4 << 20);
                        }
                      }};
    scanDrawing(lines, target);
    // The last callback may lie well before the end of the file, or there may have been none, so
    // the full size is reported here.
    ui.reportProgress(lines.fileSize(), lines.fileSize());
    textFile.commit();
    skeletonFile.commit();
  }
}

CommandOutcome extractSelection(const std::string& folder, const std::vector<FileEntry>& entries,
                                const Options& options, const CodePage& ansi, UserInterface& ui) {
  CommandOutcome outcome;
  ui.setCloseButtonVisible(false);
  try {
    ui.replaceLog("Extracting Text From File:\r\n");
    Answer overwriteAnswer = Answer::Yes;
    bool anySelected = false;
    for (const std::string& name : selectedNames(entries)) {
      anySelected = true;
      std::string drawingPath = joinPath(folder, name);
      // Takes off a dot and a three-letter extension: "part.dxf" becomes "part", and the targets
      // "part-trans1.txt" and "part-trans2.txt".
      std::string basePath = dropLastCharacters(drawingPath, 4);
      std::string textFile = basePath + std::string(kTextFileSuffix);
      std::string skeletonFile = basePath + std::string(kSkeletonFileSuffix);
      ui.appendLog(drawingPath + "\r\n");
      ui.appendLog("Target Files:\r\n");
      ui.appendLog(basePath + "-trans1.txt - Use this file to translate with your CAT\r\n");
      ui.appendLog(basePath + "-trans2.txt - Keep this file untouched\r\n");
      ui.showStatusWindow();
      // One existing file of the pair is enough to ask, and the answer covers both.
      if (filecheck(textFile) || filecheck(skeletonFile)) {
        overwriteAnswer = ui.askYesNo(
            Message{std::string(kOverwriteQuestion), "Warning - File Exists", Icon::Exclamation},
            Answer::Yes);
      }
      if (overwriteAnswer == Answer::Yes) {
        extractDrawing(drawingPath, basePath, options, ansi, ui);
        ui.appendLog("The target files were successfully created.\r\n\r\n");
        // Reached only when extractDrawing() returned without throwing, so a failed drawing is not
        // counted as completed.
        ++outcome.completed;
      } else {
        ui.appendLog("Action canceled - no files were overwritten.\r\n\r\n");
        ++outcome.skipped;
      }
    }
    ui.setCloseButtonVisible(true);
    ui.refreshTextFileList();
    if (!anySelected) endWithNothingSelected(ui, kNothingSelected, outcome);
  } catch (const std::exception& e) {
    endWithFailure(ui, kFailure, e, outcome);
  }
  return outcome;
}

}  // namespace lexdraft
