// The version probe: the drawing version from the "$ACADVER" header variable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "foundations/codecs.h"
#include "foundations/error.h"

namespace lexdraft {

// The number in a "$ACADVER" value line: its characters from position 3 on, at most nine,
// blanks around the number allowed ("AC1015" gives 1015). Empty when they form no 32-bit integer.
std::optional<std::int32_t> parseVersionValue(std::u16string_view valueLine);
std::optional<std::int32_t> parseVersionValue(std::string_view valueLine);

// What the probe finds in a drawing's header.
struct DrawingHeader {
  std::int32_t version = 0;
  // The "$DWGCODEPAGE" value as written ("ANSI_1251"; characters beyond ASCII as "?"), when the
  // drawing names one.
  std::optional<std::string> codePageName;
};

namespace detail {

// The line view a reader gives: bytes or UTF-16. Overloads rather than a requires-expression,
// which clang 14 (the fuzz build) cannot mangle.
template <class Reader>
auto lineViewOf(Reader& reader, int)
    -> decltype(reader.next(std::declval<std::string_view&>()), std::string_view());
template <class Reader>
std::u16string_view lineViewOf(Reader& reader, long);

template <class Reader>
DrawingHeader probeHeader(Reader& reader, bool wantCodePage) {
  using View = decltype(lineViewOf(reader, 0));
  using Char = typename View::value_type;
  auto ascii = [](View text) {
    std::string out;
    for (Char c : text) out += static_cast<std::make_unsigned_t<Char>>(c) < 0x80 ? char(c) : '?';
    return out;
  };
  static constexpr Char kVersion[] = {'$', 'A', 'C', 'A', 'D', 'V', 'E', 'R'};
  static constexpr Char kCodePage[] = {'$', 'D', 'W', 'G', 'C', 'O', 'D', 'E', 'P', 'A', 'G', 'E'};
  static constexpr Char kEndOfSection[] = {'E', 'N', 'D', 'S', 'E', 'C'};
  DrawingHeader header;
  View line;
  while (reader.next(line)) {
    if (header.version == 0 && line == View(kVersion, 8)) {
      if (!reader.next(line) || !reader.next(line)) {
        throw Error(reader.path(), reader.lineNumber(),
                    "the drawing ends right after the $ACADVER header variable");
      }
      std::optional<std::int32_t> value = parseVersionValue(line);
      if (!value) {
        throw Error(
            reader.path(), reader.lineNumber(),
            "the $ACADVER value \"" + ascii(line.substr(0, 40)) + "\" is not a version number");
      }
      header.version = *value;
    } else if (wantCodePage && !header.codePageName && line == View(kCodePage, 12)) {
      // A header cut short after the variable names no code page.
      if (!reader.next(line) || !reader.next(line)) break;
      header.codePageName = ascii(line);
    } else if (header.version != 0 && line == View(kEndOfSection, 6)) {
      break;
    }
    if (header.version != 0 &&
        (!wantCodePage || isUtf8Version(header.version) || header.codePageName))
      break;
  }
  return header;
}

}  // namespace detail

// Reads lines until a "$ACADVER" whose value is a number other than 0, or to the end of the
// stream; 0 when there is none. Throws lexdraft::Error, with the file and line, for a value that
// is no number or a stream that ends within two lines after "$ACADVER".
// Reader: bool next(View&), std::uint64_t lineNumber(), const std::string& path().
template <class Reader>
std::int32_t readDrawingVersion(Reader& reader) {
  return detail::probeHeader(reader, false).version;
}

// The version as readDrawingVersion finds it, and for drawings up to AC1018 the code page named
// by "$DWGCODEPAGE", which may stand before or after "$ACADVER" in the header: once the version
// is found, reading goes on to that variable or to the end of the header section ("ENDSEC").
template <class Reader>
DrawingHeader readDrawingHeader(Reader& reader) {
  return detail::probeHeader(reader, true);
}

}  // namespace lexdraft
