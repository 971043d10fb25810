#include "rebuild/rebuild_command.h"

#include "foundations/file_system.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"
#include "foundations/utf8.h"
#include "foundations/version_probe.h"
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

UnicodeLineReader openPairFile(const std::string& path) {
  return UnicodeLineReader(path, UnicodeLineReader::IfMissing::ReadAsEmpty);
}

}  // namespace

PairNames pairNamesFor(const std::string& textFilePath) {
  PairNames names;
  names.textFilePath = textFilePath;
  names.pairBase = dropLastCharacters(textFilePath, 5);
  names.skeletonFile = names.pairBase + "2.txt";
  names.intermediateDrawing = names.pairBase + ".bak";
  names.targetDrawing = names.pairBase + ".dxf";
  return names;
}

std::vector<std::string> reconstructPair(const std::string& textFilePath,
                                         const std::string& pairBase,
                                         std::string_view replacementFont, const CodePage& ansi) {
  const std::string skeletonFile = pairBase + "2.txt";
  std::vector<std::string> missing;
  std::int32_t ver = 0;
  {
    UnicodeLineReader textFile = openPairFile(textFilePath);
    AnsiLineWriter intermediate(pairBase + ".bak");
    {
      UnicodeLineReader probe = openPairFile(skeletonFile);
      ver = readDrawingVersion(probe);
    }
    UnicodeLineReader skeleton = openPairFile(skeletonFile);
    MergeContext context{ver, ansi, utf8ToUtf16(replacementFont)};
    missing = mergePair(skeleton, textFile, intermediate, context);
    intermediate.commit();
  }
  AnsiLineReader intermediate(pairBase + ".bak", AnsiLineReader::IfMissing::ReadAsEmpty);
  AnsiLineWriter target(pairBase + ".dxf");
  resplitMText(intermediate, target, ver, ansi);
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
    if (!anySelected) {
      outcome.nothingSelected = true;
      ui.hideStatusWindow();
      ui.showMessage(Message{std::string(kNothingSelected), "", Icon::None});
    }
  } catch (const std::exception& e) {
    outcome.failed = true;
    outcome.failureCause = e.what();
    ui.hideStatusWindow();
    ui.showMessage(Message{std::string(kFailure) + "\r\n" + outcome.failureCause, "", Icon::None});
  }
  return outcome;
}

}  // namespace lexdraft
