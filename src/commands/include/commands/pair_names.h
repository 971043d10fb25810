// The names of a translation file pair and of the drawings made from it. Extraction names the
// pair after the drawing; re-construction names everything after the text file it is given.
#pragma once

#include <string>
#include <string_view>

namespace lexdraft {

// The text file to translate and the skeleton file to keep untouched.
inline constexpr std::string_view kTextFileSuffix = "-trans1.txt";
inline constexpr std::string_view kSkeletonFileSuffix = "-trans2.txt";
// The file lists' wildcards.
inline constexpr std::string_view kDrawingWildcard = "*.DXF";
inline constexpr std::string_view kTextFileWildcard = "*-trans1.txt";

// The pair extracted from a drawing.
struct DrawingPairNames {
  std::string drawing;
  std::string base;  // the drawing's path without its last four characters
  std::string textFile;
  std::string skeletonFile;
};

DrawingPairNames pairNamesForDrawing(const std::string& drawingPath);

// The pair a text file belongs to, and the drawings re-construction makes from it.
struct PairNames {
  std::string textFilePath;
  std::string pairBase;      // textFilePath without its last five characters, whatever they are
  std::string skeletonFile;  // pairBase + "2.txt"
  std::string intermediateDrawing;  // pairBase + ".bak"
  std::string targetDrawing;        // pairBase + ".dxf"
};

PairNames pairNamesFor(const std::string& textFilePath);

}  // namespace lexdraft
