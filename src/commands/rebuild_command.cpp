/*
 * Joins translated files with their skeletons into drawings. runSelection drives each entry in two
 * parts: prepare settles and logs the names, checks the input and asks about overwriting; the work
 * it returns joins the pair or, in a dry run, only reads it. Plain text files and XLIFF files both
 * end up behind TextLookup, so the join is the same for either. Since the work may run on a worker
 * thread beside that of other entries, what it shares with them must stay unchanged during the
 * run.
 */
#include "commands/rebuild_command.h"

#include <memory>

#include "commands/drawing_at_version.h"
#include "commands/overwrite_question.h"
#include "commands/pair_names.h"
#include "engines/one_pass_rebuild.h"
#include "engines/segment_texts.h"
#include "engines/xliff_reader.h"
#include "engines/xliff_texts.h"
#include "foundations/drawing_check.h"
#include "foundations/error.h"
#include "foundations/file_system.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"
#include "foundations/utf8.h"

namespace lexdraft {
namespace {

constexpr SelectionRun kRun{
    "Joining DXF From Files:\r\n",
    "Please select at least one file from the right-hand file list.",
    "The target file is already open by another application. Please close it and try again.",
};
constexpr std::string_view kOverwriteQuestion =
    "WARNING: Target file already exists!\r\nDo you want to overwrite it?";

// Throws lexdraft::Error when the skeleton is missing.
void checkSkeletonStands(const PairNames& names) {
  // Without its skeleton a pair can only give an empty drawing; that is no success.
  if (!fileExists(names.skeletonFile)) {
    throw Error(names.skeletonFile, 0,
                "the skeleton file of this pair is missing; extract the drawing again to make a "
                "new pair");
  }
}

// A file saved in a code page, or anything else but the text file, holds no identifier line;
// rebuilding from it would give a drawing with every text empty. Throws lexdraft::Refusal.
void checkIdentifiersStand(const PairNames& names, const SegmentTexts& texts) {
  if (texts.holdsIdentifiers()) return;
  UnicodeLineReader skeleton(names.skeletonFile);
  // The skeleton decides whether the lack matters: if it has no identifiers either, there is
  // nothing to fill in and the pair goes through.
  if (holdsIdentifiers(skeleton)) {
    throw Refusal(names.textFilePath, 0,
                  "holds no segment identifiers: save it as Unicode (UTF-16 or UTF-8) in your "
                  "CAT tool");
  }
}

// What a pair came to: what its text file lacked or held twice or broken, and whether its
// skeleton was cut short.
struct PairResult {
  TextFileReport report;
  bool cutShort = false;
};

// Throws lexdraft::Error.
PairResult reconstructPair(const PairNames& names, TextLookup& texts, const Options& options,
                           const CodePageChoice& codePages, IoThreads threads, UserInterface& ui) {
  AnsiLineWriter intermediate(names.intermediateDrawing, threads);
  auto skeleton =
      openAtVersion<UnicodeLineReader>(names.skeletonFile, [](UnicodeLineReader&) {}, threads);
  // The code page has to be known before the join, because the merge context carries it; its
  // warning and log line therefore come before any result of the pair.
  DrawingCodePage codePage =
      codePageForDrawing(codePages, skeleton.version, skeleton.codePageName, names.skeletonFile);
  if (!codePage.warning.empty()) ui.warn(codePage.warning);
  ui.appendLog(codePage.logLine);
  AnsiLineWriter target(names.targetDrawing, threads);
  FontChanges fontChanges;
  // The context keeps a pointer to fontChanges, which must outlive the join; the counts are read
  // from it afterwards.
  MergeContext context{skeleton.version, codePage.page, decodeUtf8(replacementFont(options)),
                       decodeUtf8(options.styleFontFile), &fontChanges};
  PairResult result;
  result.report = rebuildInOnePass(skeleton.lines, texts, intermediate, target, context, threads);
  // The end of the skeleton is checked through its path, with the encoding that the reader has
  // already found.
  result.cutShort = !endsWithEofLine(names.skeletonFile, skeleton.lines.encoding());
  // With a font option in force the line appears even when both counts are 0, so the log shows
  // that the option was applied but matched nothing.
  if (!context.replacementFont.empty() || !context.styleFontFile.empty()) {
    ui.appendLog("Font codes changed: " + std::to_string(fontChanges.fontCodes) +
                 ", text styles changed: " + std::to_string(fontChanges.textStyles) + "\r\n");
  }
  return result;
}

// Fills the same PairResult as reconstructPair but opens no writer, so reporting and counting need
// no case of their own for a dry run.
PairResult checkOnly(const PairNames& names, TextLookup& texts) {
  UnicodeLineReader skeleton(names.skeletonFile);
  PairResult result;
  result.report = checkPair(skeleton, texts);
  result.cutShort = !endsWithEofLine(names.skeletonFile, skeleton.encoding());
  return result;
}

// The log lines after a pair: how it went, and what the text file needs.
std::string outcomeLines(const TextFileReport& report, bool dryRun) {
  const std::string missing = std::to_string(report.missing.size());
  std::string lines;
  if (dryRun) {
    // Missing segments take the headline over other problems. With 3 missing and 1 duplicate, the
    // first line tells of the 3 and the duplicate gets its own line further down.
    if (!report.missing.empty())
      lines = "Dry run: " + missing + " segment(s) are missing from the text file";
    else if (!report.clean())
      lines = "Dry run: the text file needs checking";
    else
      lines = "Dry run: the text file is complete";
    lines += "; nothing was written.\r\n";
  } else if (!report.missing.empty()) {
    lines = "DXF File created, but " + missing + " segment(s) were missing from the text file.\r\n";
  } else if (!report.clean()) {
    lines = "DXF File created, but the text file needs checking.\r\n";
  } else {
    lines = "DXF File successfully created!\r\n";
  }
  if (!report.keptSources.empty())
    lines += std::to_string(report.keptSources.size()) +
             " unit(s) kept their source text: untranslated or with changed codes.\r\n";
  if (!report.joined.empty())
    lines += std::to_string(report.joined.size()) +
             " segment(s) stood on several lines, joined with one space.\r\n";
  if (!report.duplicates.empty())
    lines += std::to_string(report.duplicates.size()) +
             " identifier(s) stood twice; the first of each was used.\r\n";
  // The extra line end leaves a blank line between this entry and the next in the log.
  return lines + "\r\n";
}

}  // namespace

CommandOutcome reconstructSelection(const std::string& folder,
                                    const std::vector<FileEntry>& entries, const Options& options,
                                    const CodePageChoice& codePages, UserInterface& ui,
                                    const RebuildSettings& settings) {
  CommandOutcome outcome;
  const IoThreads threads = ioThreadsFor(entries, settings.jobs);
  // One object serves the whole run. It is used only in prepare, which runs on the calling thread,
  // so it needs no lock.
  OverwriteQuestion overwrite(kOverwriteQuestion);
  SelectionSteps steps;
  steps.prepare = [&](std::size_t, const std::string& textFilePath, UserInterface& entryUi,
                      CommandOutcome&) -> EntryWork {
    const bool fromXliff = isXliffName(textFilePath);
    // Shared because the returned work is stored in a std::function, which needs a copyable
    // callable; a unique_ptr could not be captured in it.
    std::shared_ptr<TextLookup> texts;
    PairNames names;
    if (fromXliff) {
      // The whole file is checked first: XML that does not parse stops the entry before anything
      // is written. It is read again as the drawing is joined, keeping one unit at a time.
      entryUi.appendLog(textFilePath + "\r\n");
      // The skeleton's name can depend on the reference in the XLIFF head, so the names are known
      // only after this check. If it throws, the log holds just the file's path.
      const XliffHead head = checkXliff(textFilePath);
      names = xliffNamesFor(textFilePath, head.skeletonHref, settings.skeletonFile,
                            settings.targetDrawing);
      texts = std::make_shared<XliffTexts>(textFilePath);
    } else {
      names = pairNamesFor(textFilePath, settings.skeletonFile, settings.targetDrawing);
      entryUi.appendLog(names.textFilePath + "\r\n");
    }
    entryUi.appendLog(names.skeletonFile + "\r\n");
    entryUi.appendLog("Target file:\r\n");
    entryUi.appendLog(names.targetDrawing +
                      " - Use this with AutoCAD or Compatible Software to finalize editing\r\n");
    entryUi.showStatusWindow();
    if (!fromXliff) {
      // The order matters: a wrong name is refused before the file is read, and the skeleton must
      // exist before checkIdentifiersStand may open it.
      checkTextFileName(names.textFilePath);
      auto pairTexts = std::make_shared<SegmentTexts>(names.textFilePath, threads);
      checkSkeletonStands(names);
      checkIdentifiersStand(names, *pairTexts);
      texts = std::move(pairTexts);
    } else {
      checkSkeletonStands(names);
    }
    // dryRun is tested first, so a dry run never asks. The question concerns the target drawing
    // alone, not the intermediate one.
    if (!settings.dryRun && !overwrite.allows(entryUi, {&names.targetDrawing})) {
      // A No also returns work, so its log line and its count take the same path as those of a
      // rebuilt entry.
      return [](UserInterface& ui, CommandOutcome& entry) {
        ui.appendLog("Action canceled - File was not overwritten.\r\n\r\n");
        ++entry.skipped;
      };
    }
    // names and texts are captured by value because they are locals of prepare, which may have
    // returned long before the work runs. Everything else is captured by reference and belongs to
    // reconstructSelection or its caller; it lives long enough because runSelection joins its
    // workers before it returns.
    return [&, names, texts](UserInterface& ui, CommandOutcome& entry) {
      const PairResult pair = settings.dryRun
                                  ? checkOnly(names, *texts)
                                  : reconstructPair(names, *texts, options, codePages, threads, ui);
      const TextFileReport& report = pair.report;
      if (!report.clean()) ui.reportTextFileProblems(names.textFilePath, report);
      // A skeleton that was cut short brings a message and a count, not a failure: the entry still
      // counts as completed.
      if (pair.cutShort) {
        ui.showMessage(Message{describe(names.skeletonFile, 0, std::string(kCutShortCause)), "",
                               Icon::Exclamation});
        ++entry.cutShort;
      }
      // These must add, not assign: when entries run one after the other, entry is the outcome of
      // the whole run. Files with 2 and 3 missing segments give 5.
      entry.missingSegments += report.missing.size();
      entry.joinedSegments += report.joined.size();
      entry.duplicateIdentifiers += report.duplicates.size();
      entry.keptSources += report.keptSources.size();
      ui.appendLog(outcomeLines(report, settings.dryRun));
      ui.repaintStatusWindow();
      // Counted last, so an entry that throws on the way is not among the completed ones.
      ++entry.completed;
    };
  };
  // Called only when the run goes on after a failure, and on the calling thread, so it can write
  // to the run's own ui.
  steps.afterFailure = [&](const std::string&) { ui.appendLog("DXF File not created.\r\n\r\n"); };
  runSelection(kRun, folder, entries, steps, ui, outcome, settings.afterFailure, settings.jobs);
  return outcome;
}

}  // namespace lexdraft
