#include "commands/rebuild_command.h"

#include "commands/drawing_at_version.h"
#include "commands/overwrite_question.h"
#include "commands/pair_names.h"
#include "engines/one_pass_rebuild.h"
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
    "WARNING: Target file already exist!\r\nDo you want to override it?";

// Returns the identifiers the text file lacked. Throws lexdraft::Error.
std::vector<std::string> reconstructPair(const PairNames& names, std::string_view replacementFont,
                                         const CodePage& ansi) {
  // Without its skeleton a pair can only give an empty drawing; that is no success.
  if (!fileExists(names.skeletonFile)) {
    throw Error(names.skeletonFile, 0,
                "the skeleton file of this pair is missing; extract the drawing again to make a "
                "new pair");
  }
  UnicodeLineReader textFile(names.textFilePath, UnicodeLineReader::IfMissing::ReadAsEmpty);
  AnsiLineWriter intermediate(names.intermediateDrawing);
  auto skeleton = openAtVersion<UnicodeLineReader>(names.skeletonFile, [](UnicodeLineReader&) {});
  AnsiLineWriter target(names.targetDrawing);
  MergeContext context{skeleton.version, ansi, decodeUtf8(replacementFont)};
  return rebuildInOnePass(skeleton.lines, textFile, intermediate, target, context);
}

}  // namespace

CommandOutcome reconstructSelection(const std::string& folder,
                                    const std::vector<FileEntry>& entries, const Options& options,
                                    const CodePage& ansi, UserInterface& ui) {
  CommandOutcome outcome;
  OverwriteQuestion overwrite(kOverwriteQuestion);
  const std::string font = replacementFont(options);
  SelectionSteps steps;
  steps.eachEntry = [&](const std::string& textFilePath) {
    PairNames names = pairNamesFor(textFilePath);
    ui.appendLog(names.textFilePath + "\r\n");
    ui.appendLog(names.skeletonFile + "\r\n");
    ui.appendLog("Target file:\r\n");
    ui.appendLog(names.targetDrawing +
                 " - Use this with AutoCAD or Compatible Software to finalize editing\r\n");
    ui.showStatusWindow();
    if (overwrite.allows(ui, {&names.targetDrawing})) {
      std::vector<std::string> missing = reconstructPair(names, font, ansi);
      if (missing.empty()) {
        ui.appendLog("DXF File successfully created!\r\n\r\n");
      } else {
        ui.reportMissingIdentifiers(missing);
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
  };
  runSelection(kRun, folder, entries, steps, ui, outcome);
  return outcome;
}

}  // namespace lexdraft
