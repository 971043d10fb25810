// The control codes of single-line texts: "%%d" degree, "%%p" plus-minus, "%%c" diameter, "%%%"
// percent, "%%nnn" a character by number, "%%u"/"%%o" underline and overline switches, and caret
// escapes ("^J", "^I": control characters; "^ " a caret).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexdraft::preview {

struct PlainText {
  std::u16string text;
  // [begin, end) ranges of text.
  std::vector<std::pair<std::size_t, std::size_t>> underlined;
  std::vector<std::pair<std::size_t, std::size_t>> overlined;
};

PlainText resolveTextCodes(std::u16string_view value);

// One "%%x" code at value[at] ("%%" included); the character it stands for, and how many code
// units it takes. Nothing (0 length) for a code that is not a character (%%u, %%o, unknown).
struct SpecialCharacter {
  char16_t character = 0;
  std::size_t length = 0;
};
SpecialCharacter specialCharacterAt(std::u16string_view value, std::size_t at);

}  // namespace lexdraft::preview
