// The options record the commands read, as the desktop program's check boxes hold it: each value
// is 0 (unchecked), 1 (checked) or 2 (grayed); defaults are the ones the Options dialog starts
// with. The engines take plain option structs; the conversions below say which values are in
// force.
#pragma once

#include <string>

#include "engines/extraction_scanner.h"

namespace lexdraft {

// What extraction writes for the translator: the text pair, or an XLIFF file beside the skeleton.
enum class TranslationFile { TextPair, Xliff12, Xliff21 };

struct Options {
  int ignoreWordsWithDigits = 1;  // counting leaves out words with digits; in force when not 0
  int mtext = 1;                  // object kinds extracted or counted; each in force when 1
  int dtext = 1;
  int leader = 1;
  int otherObjects = 0;
  int includeCoordinates = 0;  // identifier lines carry coordinates; in force when 1
  int replaceFont = 0;  // re-construction replaces the font of inline font codes; in force when 1
  std::string replacementFontName;
  // Re-construction gives every text style this font file and clears its big font; empty: the
  // styles keep their fonts.
  std::string styleFontFile;
  TranslationFile translationFile = TranslationFile::TextPair;
};

inline bool isChecked(int checkBoxValue) {
  return checkBoxValue == 1;
}

// What the extraction scanner is told; the count is told the same, coordinates aside.
ScanOptions scanOptionsFor(const Options& options);
// Whether the count leaves out words that hold a digit: a grayed box counts as checked.
bool ignoresWordsWithDigits(const Options& options);
// The replacement font of re-construction: replacementFontName when replaceFont is checked,
// otherwise none (empty).
std::string replacementFont(const Options& options);

}  // namespace lexdraft
