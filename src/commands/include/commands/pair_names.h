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
// The XLIFF file extracted beside the skeleton, and the right-hand list's wildcard for it.
inline constexpr std::string_view kXliffSuffix = ".xlf";
inline constexpr std::string_view kXliffWildcard = "*.xlf";
// The right-hand list: the files re-construction takes.
inline constexpr std::string_view kTranslatedFilesWildcard = "*-trans1.txt;*.xlf";

// The pair extracted from a drawing.
struct DrawingPairNames {
  std::string drawing;
  std::string base;  // the drawing's path without its last four characters
  std::string textFile;
  std::string skeletonFile;
  std::string xliffFile;  // base + ".xlf"
};

// The pair goes beside the drawing, or into outputFolder when one is given.
DrawingPairNames pairNamesForDrawing(const std::string& drawingPath,
                                     const std::string& outputFolder = "");

// The pair a text file belongs to, and the drawings re-construction makes from it.
struct PairNames {
  std::string textFilePath;
  std::string pairBase;      // textFilePath without its last five characters, whatever they are
  std::string skeletonFile;  // pairBase + "2.txt"
  std::string intermediateDrawing;  // pairBase + ".bak"
  std::string targetDrawing;        // pairBase + ".dxf"
};

// With skeletonFile given, the drawings go beside it, named after the text file; with
// targetDrawing given, the intermediate drawing is its name with ".bak" for its extension.
PairNames pairNamesFor(const std::string& textFilePath, const std::string& skeletonFile = "",
                       const std::string& targetDrawing = "");

// Whether re-construction reads the file as XLIFF: its name ends in ".xlf" (any case).
bool isXliffName(const std::string& path);

// The drawings made from an XLIFF file NAME.xlf: NAME-trans.dxf, through NAME-trans.bak. The
// skeleton is skeletonFile when given (the drawings then go beside it), else skeletonHref (as the
// XLIFF file names it, taken from the XLIFF file's folder) when given, else NAME-trans2.txt.
PairNames xliffNamesFor(const std::string& xliffPath, const std::string& skeletonHref,
                        const std::string& skeletonFile = "", const std::string& targetDrawing = "");

// Throws lexdraft::Refusal when the name of a file given to re-construction does not end in
// "1.txt" (a drawing, a skeleton file): the message says which file to give instead.
void checkTextFileName(const std::string& path);

}  // namespace lexdraft
