// The options record the commands read, as the desktop program's check boxes hold it: each value
// is 0 (unchecked), 1 (checked) or 2 (grayed); defaults are the ones the Options dialog starts
// with. The engines take plain option structs; the conversions below say which values are in
// force.
#pragma once

#include <string>

#include "engines/count_scanner.h"
#include "engines/extraction_scanner.h"

namespace lexdraft {

struct Options {
  int ignoreWordsWithDigits = 1;  // counting leaves out words with digits; in force when not 0
  int mtext = 1;                  // object kinds extracted or counted; each in force when 1
  int dtext = 1;
  int leader = 1;
  int otherObjects = 0;
  int includeCoordinates = 0;  // identifier lines carry coordinates; in force when 1
  int replaceFont = 0;  // re-construction replaces the font of inline font codes; in force when 1
  std::string replacementFontName;
};

inline bool isChecked(int checkBoxValue) {
  return checkBoxValue == 1;
}

// What the extraction scanner is told.
ScanOptions scanOptionsFor(const Options& options);
// What the count scanner is told.
CountOptions countOptionsFor(const Options& options);
// The replacement font of re-construction: replacementFontName when replaceFont is checked,
// otherwise none (empty).
std::string replacementFont(const Options& options);

}  // namespace lexdraft
