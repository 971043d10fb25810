// The Options record: the option flags the commands read. Check box values are 0 (unchecked),
// 1 (checked) or 2 (grayed); defaults are the ones the Options dialog starts with.
#pragma once

#include <string>

namespace lexdraft {

struct Options {
  int chkNumbers = 1;  // counting ignores words with digits; in force when not 0
  int chkMTEXT = 1;    // object kinds extracted or counted; each in force when exactly 1
  int chkDTEXT = 1;
  int chkLeader = 1;
  int chkOtros = 0;
  int Check1 = 0;   // identifier lines carry coordinates; in force when exactly 1
  int chkFont = 0;  // re-construction replaces the font of inline font codes by txtFont
  std::string txtFont;
};

inline bool isChecked(int checkBoxValue) {
  return checkBoxValue == 1;
}

// The replacement font of re-construction: txtFont when chkFont is checked and txtFont is not
// empty, otherwise none (empty).
inline std::string replacementFont(const Options& options) {
  return options.chkFont == 1 ? options.txtFont : std::string();
}

}  // namespace lexdraft
