/*
 * Derives the names of the files that belong together: text file, skeleton, XLIFF file,
 * intermediate drawing and target drawing. One function goes from a drawing to its files, the
 * other two from a translated file back to its skeleton and drawings. They build names without
 * looking at the disk and cut endings by length without checking them. The check is a separate
 * call, which throws a Refusal with advice on what to give instead.
 */
#include "commands/pair_names.h"

#include <cctype>
#include <filesystem>

#include "commands/selection.h"
#include "foundations/file_system.h"
#include "foundations/platform.h"

namespace lexdraft {

static_assert(kTextFileWildcard.substr(1) == kTextFileSuffix);

namespace {

// The path with its extension replaced, through the system's path type (UTF-8 kept whole).
std::string withExtension(const std::string& path, const char* extension) {
  return platform::toUtf8(platform::fromUtf8(path).replace_extension(extension));
}

}  // namespace

DrawingPairNames pairNamesForDrawing(const std::string& drawingPath,
                                     const std::string& outputFolder) {
  DrawingPairNames names;
  names.drawing = drawingPath;
  // Four characters are the dot and a three-letter extension: plan.dxf gives the base plan, beside
  // the drawing or, when an output folder is given, in that folder.
  names.base = outputFolder.empty()
                   ? dropLastCharacters(drawingPath, 4)
                   : joinPath(outputFolder, dropLastCharacters(fileNameOf(drawingPath), 4));
  names.textFile = names.base + std::string(kTextFileSuffix);
  names.skeletonFile = names.base + std::string(kSkeletonFileSuffix);
  names.xliffFile = names.base + std::string(kXliffSuffix);
  return names;
}

// The text file's name ends in "1.txt" as a rule; the skeleton's in "2.txt".
constexpr std::size_t kNumberedEnd = 5;
// pairNamesFor cuts five characters and puts the skeleton's last five in their place, which finds
// the partner only while both suffixes end this way.
static_assert(kTextFileSuffix.ends_with("1.txt") && kSkeletonFileSuffix.ends_with("2.txt"));

PairNames pairNamesFor(const std::string& textFilePath, const std::string& skeletonFile,
                       const std::string& targetDrawing) {
  PairNames names;
  names.textFilePath = textFilePath;
  // For example, plan1.txt gives the base plan, the skeleton plan2.txt and the drawings plan.bak
  // and plan.dxf.
  names.pairBase = dropLastCharacters(textFilePath, kNumberedEnd);
  names.skeletonFile =
      skeletonFile.empty()
          ? names.pairBase +
                std::string(kSkeletonFileSuffix.substr(kSkeletonFileSuffix.size() - kNumberedEnd))
          : skeletonFile;
  // A skeleton given by the user moves both drawings to its folder, but they keep the name of the
  // text file.
  std::string drawingBase = skeletonFile.empty()
                                ? names.pairBase
                                : joinPath(folderOf(skeletonFile), fileNameOf(names.pairBase));
  names.intermediateDrawing = drawingBase + ".bak";
  names.targetDrawing = drawingBase + ".dxf";
  // An explicit target overrides both names, so the intermediate drawing follows it: out.dxf
  // brings out.bak.
  if (!targetDrawing.empty()) {
    names.targetDrawing = targetDrawing;
    names.intermediateDrawing = withExtension(targetDrawing, ".bak");
  }
  return names;
}

// The extension is lowered before the comparison, so PLAN.XLF counts as well. The cast to unsigned
// char is needed because tolower is undefined for negative values.
bool isXliffName(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == kXliffSuffix;
}

PairNames xliffNamesFor(const std::string& xliffPath, const std::string& skeletonHref,
                        const std::string& skeletonFile, const std::string& targetDrawing) {
  PairNames names;
  names.textFilePath = xliffPath;
  names.pairBase = dropLastCharacters(xliffPath, kXliffSuffix.size()) + "-trans";
  // The reference is used only as a relative path. A colon marks a URI scheme or a drive letter,
  // and such a reference, like an absolute or empty one, falls back to the skeleton named after
  // the XLIFF file: plan.xlf then looks for plan-trans2.txt.
  const bool hrefIsName = !skeletonHref.empty() && skeletonHref.find(':') == std::string::npos &&
                          !std::filesystem::path(skeletonHref).is_absolute();
  if (!skeletonFile.empty())
    names.skeletonFile = skeletonFile;
  else if (hrefIsName)
    names.skeletonFile = joinPath(folderOf(xliffPath), skeletonHref);
  else
    names.skeletonFile = names.pairBase + "2.txt";
  std::string drawingBase = skeletonFile.empty()
                                ? names.pairBase
                                : joinPath(folderOf(skeletonFile), fileNameOf(names.pairBase));
  names.intermediateDrawing = drawingBase + ".bak";
  names.targetDrawing = drawingBase + ".dxf";
  if (!targetDrawing.empty()) {
    names.targetDrawing = targetDrawing;
    names.intermediateDrawing = withExtension(targetDrawing, ".bak");
  }
  return names;
}

void checkTextFileName(const std::string& path) {
  const std::string numberedEnd(kTextFileSuffix.substr(kTextFileSuffix.size() - kNumberedEnd));
  if (path.ends_with(numberedEnd) || isXliffName(path)) return;
  const std::string name = fileNameOf(path);
  std::string advice;
  // A skeleton is told apart first, so that the advice can name its partner: for plan2.txt it
  // suggests plan1.txt.
  if (path.ends_with(kSkeletonFileSuffix.substr(kSkeletonFileSuffix.size() - kNumberedEnd))) {
    advice =
        "this is the skeleton file of a pair, which stays untouched; rebuild from its "
        "translated text file, " +
        dropLastCharacters(name, kNumberedEnd) + numberedEnd;
  } else if (std::filesystem::path(path).extension() == ".dxf" ||
             std::filesystem::path(path).extension() == ".DXF") {
    advice =
        "this is a drawing; extract it first, translate its text file and rebuild from "
        "that, " +
        dropLastCharacters(name, 4) + std::string(kTextFileSuffix);
  } else {
    advice = "rebuild takes a translated text file, whose name ends in \"1.txt\" (NAME" +
             std::string(kTextFileSuffix) + ")";
  }
  throw Refusal(path, 0, advice);
}

}  // namespace lexdraft
