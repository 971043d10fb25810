// The version probe: the drawing version from the "$ACADVER" header variable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundations/error.h"

namespace lexdraft {

// The number in a "$ACADVER" value line: its characters from position 3 on, at most nine,
// blanks around the number allowed ("AC1015" gives 1015). Empty when they form no 32-bit integer.
std::optional<std::int32_t> parseVersionValue(std::u16string_view valueLine);
std::optional<std::int32_t> parseVersionValue(std::string_view valueLine);

// Reads lines until a "$ACADVER" whose value is a number other than 0, or to the end of the
// stream; 0 when there is none. Throws lexdraft::Error, with the file and line, for a value that
// is no number or a stream that ends within two lines after "$ACADVER".
// Reader: bool next(View&), std::uint64_t lineNumber(), const std::string& path().
template <class Reader>
std::int32_t readDrawingVersion(Reader& reader) {
  std::int32_t ver = 0;
  using View = std::conditional_t < requires(std::string_view v) {
    reader.next(v);
  }
  , std::string_view, std::u16string_view > ;
  using Char = typename View::value_type;
  static constexpr Char kMarker[] = {'$', 'A', 'C', 'A', 'D', 'V', 'E', 'R'};
  const View marker(kMarker, 8);
  View line;
  while (ver == 0 && reader.next(line)) {
    if (line != marker) continue;
    if (!reader.next(line) || !reader.next(line)) {
      throw Error(reader.path(), reader.lineNumber(),
                  "the drawing ends right after the $ACADVER header variable");
    }
    std::optional<std::int32_t> value = parseVersionValue(line);
    if (!value) {
      std::string shown;
      for (Char c : line.substr(0, 40)) shown += c < 0x80 ? static_cast<char>(c) : '?';
      throw Error(reader.path(), reader.lineNumber(),
                  "the $ACADVER value \"" + shown + "\" is not a version number");
    }
    ver = *value;
  }
  return ver;
}

}  // namespace lexdraft
