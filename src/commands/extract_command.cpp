/*
 * Turns each selected drawing into a file to translate, plain text or XLIFF, and a skeleton file.
 * extractSelection supplies the steps and runSelection drives them: prepare names the targets,
 * logs them and settles the overwrite question, then returns the work that does the extraction.
 * Both extraction functions take the same path: open and check the drawing, create the writers,
 * choose the code page, scan, and complete the outputs last. Counts for each entry go into the
 * CommandOutcome handed to its work.
 */
#include "commands/extract_command.h"

#include <filesystem>
#include <optional>

#include "commands/drawing_at_version.h"
#include "commands/overwrite_question.h"
#include "commands/pair_names.h"
#include "commands/progress_dots.h"
#include "engines/extraction_scanner.h"
#include "engines/xliff_extraction.h"
#include "engines/xliff_writer.h"
#include "foundations/drawing_check.h"
#include "foundations/error.h"
#include "foundations/file_system.h"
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
    "WARNING: One or both of the target file(s) already exist!\r\nDo you want to overwrite the "
    "file(s)?";

// Throws lexdraft::Error.
void extractDrawing(const DrawingPairNames& names, const Options& options,
                    const CodePageChoice& codePages, IoThreads threads, UserInterface& ui) {
  // Optional because the writers are created inside the callback below. They are dereferenced
  // further down, so openAtVersion must have run that callback by the time it returns.
  std::optional<UnicodeLineWriter> textFile;
  std::optional<UnicodeLineWriter> skeletonFile;
  auto drawing = openAtVersion<AnsiLineReader>(
      names.drawing,
      [&](AnsiLineReader& probe) {
        // The check comes before the writers are constructed, so a drawing it throws on never gets
        // as far as its target files.
        checkAsciiDrawing(probe.peek(kDrawingCheckBytes), names.drawing);
        textFile.emplace(names.textFile, threads);
        skeletonFile.emplace(names.skeletonFile, threads);
      },
      threads);
  // Needs the version and code page name found while opening, and has to precede the scan, which
  // takes the chosen page through target.
  DrawingCodePage codePage =
      codePageForDrawing(codePages, drawing.version, drawing.codePageName, names.drawing);
  if (!codePage.warning.empty()) ui.warn(codePage.warning);
  ui.appendLog(codePage.logLine);
  ProgressDots progress(ui, drawing.lines);
  ScanTarget target{drawing.version, codePage.page, scanOptionsFor(options),
                    *textFile,       *skeletonFile, progress.callback(),
                    threads == IoThreads::Allowed};
  scanDrawing(drawing.lines, target);
  progress.finish();
  // Reached only when the whole scan has returned: an exception from it skips both commits.
  textFile->commit();
  skeletonFile->commit();
}

// Every value other than Xliff21 gives V1_2, TextPair included, so callers must rule out TextPair
// first, as extractSelection does with toXliff.
XliffVersion xliffVersionOf(TranslationFile file) {
  return file == TranslationFile::Xliff21 ? XliffVersion::V2_1 : XliffVersion::V1_2;
}

// Throws lexdraft::Error.
void extractDrawingToXliff(const DrawingPairNames& names, const Options& options,
                           const CodePageChoice& codePages, IoThreads threads, UserInterface& ui) {
  std::optional<XliffWriter> xliff;
  std::optional<UnicodeLineWriter> skeletonFile;
  auto drawing = openAtVersion<AnsiLineReader>(
      names.drawing,
      [&](AnsiLineReader& probe) {
        // Same order as in extractDrawing: the check must pass before either target is
        // constructed.
        checkAsciiDrawing(probe.peek(kDrawingCheckBytes), names.drawing);
        XliffFileInfo info;
        info.originalFileName = fileNameOf(names.drawing);
        info.skeletonHref = fileNameOf(names.skeletonFile);
        xliff.emplace(xliffVersionOf(options.translationFile), names.xliffFile, info, threads);
        skeletonFile.emplace(names.skeletonFile, threads);
      },
      threads);
  DrawingCodePage codePage =
      codePageForDrawing(codePages, drawing.version, drawing.codePageName, names.drawing);
  if (!codePage.warning.empty()) ui.warn(codePage.warning);
  ui.appendLog(codePage.logLine);
  ProgressDots progress(ui, drawing.lines);
  // Unlike ScanTarget, this takes no threads flag; here threads reaches only the reader and the
  // two writers.
  XliffScanTarget target{drawing.version, codePage.page, scanOptionsFor(options),
                         *xliff,          *skeletonFile, progress.callback()};
  scanDrawingToXliff(drawing.lines, target);
  progress.finish();
  // The XLIFF is completed with finish, the skeleton with commit; both wait until the scan has
  // succeeded.
  xliff->finish();
  skeletonFile->commit();
}

}  // namespace

CommandOutcome extractSelection(const std::string& folder, const std::vector<FileEntry>& entries,
                                const Options& options, const CodePageChoice& codePages,
                                UserInterface& ui, const ExtractSettings& settings) {
  CommandOutcome outcome;
  // One object serves all entries of the run, and prepare captures it by reference.
  OverwriteQuestion overwrite(kOverwriteQuestion);
  const IoThreads threads = ioThreadsFor(entries, settings.jobs);
  SelectionSteps steps;
  // The question is asked here and not in the returned work, because with several jobs a
  // DeferredInterface passes questions on only while an entry is being prepared; afterwards they
  // get their default answer.
  steps.prepare = [&](std::size_t, const std::string& drawingPath, UserInterface& entryUi,
                      CommandOutcome&) -> EntryWork {
    DrawingPairNames names = pairNamesForDrawing(drawingPath, settings.outputFolder);
    entryUi.appendLog(names.drawing + "\r\n");
    entryUi.appendLog("Target Files:\r\n");
    const bool toXliff = options.translationFile != TranslationFile::TextPair;
    const std::string& translated = toXliff ? names.xliffFile : names.textFile;
    entryUi.appendLog(translated + " - Use this file to translate with your CAT\r\n");
    entryUi.appendLog(names.skeletonFile + " - Keep this file untouched\r\n");
    entryUi.showStatusWindow();
    // Days of translation may stand in an existing text file: keeping it is the default.
    const Answer byDefault = fileExists(translated) ? Answer::No : Answer::Yes;
    // The question covers both files, but the default depends on the translation file alone: if
    // only the skeleton exists, the default is still Yes.
    if (!overwrite.allows(entryUi, {&translated, &names.skeletonFile}, byDefault)) {
      // A refusal is also returned as work, so its log line and skipped count come when the entry
      // is run, not while it is prepared.
      return [](UserInterface& ui, CommandOutcome& entry) {
        ui.appendLog("Action canceled - no files were overwritten.\r\n\r\n");
        ++entry.skipped;
      };
    }
    // names and toXliff are locals of prepare and gone when this runs, so they are copied; the
    // references reach objects that outlive the runSelection call. The ui parameter hides the
    // outer one on purpose of order: output must go to the interface given for this entry.
    return [&, names, toXliff](UserInterface& ui, CommandOutcome& entry) {
      if (toXliff)
        extractDrawingToXliff(names, options, codePages, threads, ui);
      else
        extractDrawing(names, options, codePages, threads, ui);
      // A missing end line is reported but is no failure: the outputs are already complete, and
      // such an entry adds one to cutShort and one to completed.
      if (!endsWithEofLine(names.drawing)) {
        ui.showMessage(Message{describe(names.drawing, 0, std::string(kCutShortCause)), "",
                               Icon::Exclamation});
        ++entry.cutShort;
      }
      ui.appendLog("The target files were successfully created.\r\n\r\n");
      ++entry.completed;
    };
  };
  steps.afterFailure = [&](const std::string&) {
    ui.appendLog("The target files were not created.\r\n\r\n");
  };
  steps.whenDone = [&] { ui.refreshTextFileList(); };
  // The steps hold references to locals of this function, so they must not be called after it
  // returns.
  runSelection(kRun, folder, entries, steps, ui, outcome, settings.afterFailure, settings.jobs);
  return outcome;
}

}  // namespace lexdraft
