#include "commands/pair_names.h"

#include "foundations/file_system.h"

namespace lexdraft {

static_assert(kTextFileWildcard.substr(1) == kTextFileSuffix);

DrawingPairNames pairNamesForDrawing(const std::string& drawingPath) {
  DrawingPairNames names;
  names.drawing = drawingPath;
  names.base = dropLastCharacters(drawingPath, 4);
  names.textFile = names.base + std::string(kTextFileSuffix);
  names.skeletonFile = names.base + std::string(kSkeletonFileSuffix);
  return names;
}

PairNames pairNamesFor(const std::string& textFilePath) {
  // The text file's name ends in "1.txt" as a rule; the skeleton's in "2.txt".
  constexpr std::size_t kNumberedEnd = 5;
  static_assert(kTextFileSuffix.ends_with("1.txt") && kSkeletonFileSuffix.ends_with("2.txt"));
  PairNames names;
  names.textFilePath = textFilePath;
  names.pairBase = dropLastCharacters(textFilePath, kNumberedEnd);
  names.skeletonFile =
      names.pairBase +
      std::string(kSkeletonFileSuffix.substr(kSkeletonFileSuffix.size() - kNumberedEnd));
  names.intermediateDrawing = names.pairBase + ".bak";
  names.targetDrawing = names.pairBase + ".dxf";
  return names;
}

}  // namespace lexdraft
