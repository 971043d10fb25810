#include "commands/options.h"

namespace lexdraft {

ScanOptions scanOptionsFor(const Options& options) {
  return ScanOptions{isChecked(options.dtext), isChecked(options.mtext), isChecked(options.leader),
                     isChecked(options.otherObjects), isChecked(options.includeCoordinates)};
}

bool ignoresWordsWithDigits(const Options& options) {
  return options.ignoreWordsWithDigits != 0;
}

std::string replacementFont(const Options& options) {
  return isChecked(options.replaceFont) ? options.replacementFontName : std::string();
}

}  // namespace lexdraft
