/*
 * Joins text files with their skeletons into drawings. For one pair, a merge writes an
 * intermediate drawing and a second pass re-splits its lines into the target drawing; both run
 * together, line by line. The selection function does this for the chosen files, asks before
 * replacing a target, logs to the user interface and counts the outcome. Errors are caught once
 * around the whole selection, so a failing pair ends the run and those after it are not tried.
 */
#include "rebuild/rebuild_command.h"

#include "foundations/error.h"
#include "foundations/file_system.h"
#include "foundations/line_writer.h"
#include "foundations/utf8.h"
#include "foundations/version_probe.h"
#include "rebuild/line_buffer.h"
#include "rebuild/merge.h"
#include "rebuild/resplit.h"

namespace lexdraft {
namespace {

constexpr std::string_view kOverwriteQuestion =
    "WARNING: Target file already exist!\r\nDo you want to override it?";
constexpr std::string_view kNothingSelected =
    "Please select at least one file from the right-hand file list.";
constexpr std::string_view kFailure =
    "The target file is already open by another application. Please close it and try again.";

// A missing file reads as empty instead of failing, which is why reconstructPair checks for the
// skeleton itself.
UnicodeLineReader openPairFile(const std::string& path) {
  return UnicodeLineReader(path, UnicodeLineReader::IfMissing::ReadAsEmpty);
}

// The lines a line reader gives for text written as one line with CR LF: it is cut at every LF
// (only a replacement font can bring one), and a CR before a cut goes with it.
template <class OnLine>
void forEachLineReadBack(std::string_view written, OnLine&& onLine) {
  // For a CR LF b LF c the pieces are a, b and c. The last piece is handed on even when it is
  // empty, and a CR at its end stays.
  for (std::size_t lf = written.find('\n'); lf != std::string_view::npos; lf = written.find('\n')) {
    std::string_view piece = written.substr(0, lf);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    onLine(piece);
    written.remove_prefix(lf + 1);
  }
  onLine(written);
}

}  // namespace

PairNames pairNamesFor(const std::string& textFilePath) {
  PairNames names;
  names.textFilePath = textFilePath;
  // plan1.txt loses its last five characters and leaves plan, which gives plan2.txt, plan.bak and
  // plan.dxf.
  names.pairBase = dropLastCharacters(textFilePath, 5);
  names.skeletonFile = names.pairBase + "2.txt";
  names.intermediateDrawing = names.pairBase + ".bak";
  names.targetDrawing = names.pairBase + ".dxf";
  return names;
}

// Returns the identifiers the merge found no text for; an empty list means a complete drawing. The
// drawing is committed in both cases, so the caller has to look at the list.
std::vector<std::string> reconstructPair(const std::string& textFilePath,
                                         const std::string& pairBase,
                                         std::string_view replacementFont, const CodePage& ansi) {
  const std::string skeletonFile = pairBase + "2.txt";
  // Without its skeleton a pair can only give an empty drawing; that is no success.
  if (!filecheck(skeletonFile)) {
    throw Error(skeletonFile, 0,
                "the skeleton file of this pair is missing; extract the drawing again to make a "
                "new pair");
  }
  UnicodeLineReader textFile = openPairFile(textFilePath);
  AnsiLineWriter intermediate(pairBase + ".bak");
  std::int32_t ver = 0;
  {
    // A reader of its own, because finding the version uses up lines and the merge has to begin at
    // the first one.
    UnicodeLineReader probe = openPairFile(skeletonFile);
    ver = readDrawingVersion(probe);
  }
  UnicodeLineReader skeleton = openPairFile(skeletonFile);
  AnsiLineWriter target(pairBase + ".dxf");
  // Both passes run in one go: each line the merge writes to the intermediate drawing goes on to
  // the re-splitting as reading it back would give it. Runs of lines that the re-splitting copies
  // unchanged are taken over from the intermediate drawing's buffer in one piece.
  ResplitState resplitState;
  ResplitTarget resplitTarget = resplitTargetFor(target, ver, ansi);
  MergeContext context{ver, ansi, utf8ToUtf16(replacementFont)};
  LineBuffer intermediateLines(intermediate);
  constexpr std::size_t kNoRun = std::string_view::npos;
  // Where the unchanged lines not yet passed on begin, or kNoRun when there are none. It is an
  // offset into intermediateLines, so it holds only until that buffer is flushed.
  std::size_t runStart = kNoRun;
  auto takeOverRun = [&](std::size_t end) {
    if (runStart == kNoRun) return;
    resplitTarget.target.append(intermediateLines.between(runStart, end));
    runStart = kNoRun;
  };
  // A pending run exists only in the buffer, so it is copied to the target before a flush empties
  // it.
  intermediateLines.setBeforeFlush([&] { takeOverRun(intermediateLines.size()); });
  std::vector<std::string> missing =
      mergeLines(skeleton, textFile, context, intermediateLines,
                 [&](std::string_view line, std::size_t start) {
                   if (resplitCopiesUnchanged(resplitState, resplitTarget, line)) {
                     // Only the first line of a run sets the start; later ones lie right behind it
                     // in the buffer and lengthen the run.
                     if (runStart == kNoRun) runStart = start;
                     return;
                   }
                   // The unchanged lines before this one have to reach the target first, or the
                   // order would change. The run ends at start, where this line begins.
                   takeOverRun(start);
                   forEachLineReadBack(line, [&](std::string_view readBack) {
                     resplitLine(resplitState, resplitTarget, readBack);
                   });
                 });
  // The order matters: this flush hands the last run to the target through the callback, so it has
  // to come before the target is flushed and committed. An exception in the merge reaches neither
  // commit.
  intermediateLines.flush();
  intermediate.commit();
  resplitTarget.target.flush();
  target.commit();
  return missing;
}

CommandOutcome reconstructSelection(const std::string& folder,
                                    const std::vector<FileEntry>& entries, const Options& options,
                                    const CodePage& ansi, UserInterface& ui) {
  CommandOutcome outcome;
  ui.setCloseButtonVisible(false);
  try {
    Answer overwriteAnswer = Answer::Yes;
    ui.replaceLog("Joining DXF From Files:\r\n");
    bool anySelected = false;
    const std::string font = replacementFont(options);
    for (const std::string& name : selectedNames(entries)) {
      anySelected = true;
      PairNames names = pairNamesFor(joinPath(folder, name));
      ui.appendLog(names.textFilePath + "\r\n");
      ui.appendLog(names.skeletonFile + "\r\n");
      ui.appendLog("Target file:\r\n");
      ui.appendLog(names.targetDrawing +
                   " - Use this with AutoCAD or Compatible Software to finalize editing\r\n");
      ui.showStatusWindow();
      if (filecheck(names.targetDrawing)) {
        overwriteAnswer = ui.askYesNo(
            Message{std::string(kOverwriteQuestion), "Warning - File Exists", Icon::Exclamation},
            Answer::Yes);
      }
      if (overwriteAnswer == Answer::Yes) {
        std::vector<std::string> missing =
            reconstructPair(names.textFilePath, names.pairBase, font, ansi);
        if (missing.empty()) {
          ui.appendLog("DXF File successfully created!\r\n\r\n");
        } else {
          ui.reportMissingIdentifiers(missing);
          // Missing segments do not make the pair a failure: the drawing has been written and the
          // pair counts as completed.
          outcome.missingSegments += missing.size();
          ui.appendLog("DXF File created, but " + std::to_string(missing.size()) +
                       " segment(s) were missing from the text file.\r\n\r\n");
        }
        ui.repaintStatusWindow();
        ++outcome.completed;
      } else {
        ui.appendLog("Action canceled - File was not overwritten.\r\n\r\n");
        ++outcome.skipped;
      }
    }
    ui.setCloseButtonVisible(true);
    if (!anySelected) endWithNothingSelected(ui, kNothingSelected, outcome);
  } catch (const std::exception& e) {
    endWithFailure(ui, kFailure, e, outcome);
  }
  return outcome;
}

}  // namespace lexdraft
