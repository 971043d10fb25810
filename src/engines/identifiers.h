// Segment identifiers as the skeleton and the text file hold them: "##", a digit, five characters
// that are not looked at, "##".
#pragma once

#include <cstddef>
#include <string_view>

#include "foundations/utf16_search.h"

namespace lexdraft {

inline constexpr std::size_t kIdentifierLength = 10;  // "##", six characters, "##"

inline bool identifierAt(std::u16string_view line, std::size_t p) {
  return p + kIdentifierLength <= line.size() && line[p] == u'#' && line[p + 1] == u'#' &&
         line[p + 8] == u'#' && line[p + 9] == u'#' && line[p + 2] >= u'0' && line[p + 2] <= u'9';
}

inline bool containsDoubleHash(std::u16string_view line) {
  for (std::size_t i = findUnit(line, 0, u'#'); i + 1 < line.size(); i = findUnit(line, i + 1, u'#'))
    if (line[i + 1] == u'#') return true;
  return false;
}

}  // namespace lexdraft
