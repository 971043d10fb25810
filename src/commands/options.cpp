/*
 * Narrows the user's options to what scanning and counting each take, and to the font name that
 * replaces others.
 */
#include "commands/options.h"

namespace lexdraft {

ScanOptions scanOptionsFor(const Options& options) {
  return ScanOptions{isChecked(options.dtext), isChecked(options.mtext), isChecked(options.leader),
                     isChecked(options.otherObjects), isChecked(options.includeCoordinates)};
}

CountOptions countOptionsFor(const Options& options) {
  return CountOptions{options.ignoreWordsWithDigits != 0, isChecked(options.mtext),
                      isChecked(options.dtext), isChecked(options.otherObjects)};
}

// Gives an empty string while the option is unchecked, even if a font name is still stored.
std::string replacementFont(const Options& options) {
  return isChecked(options.replaceFont) ? options.replacementFontName : std::string();
}

}  // namespace lexdraft
