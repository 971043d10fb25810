#include "foundations/byte_chunks.h"

#include <algorithm>

#include "foundations/text_escapes.h"

namespace lexdraft {
namespace {

bool isHighSurrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// Length of the unit that starts at value[at], which no cut may split.
std::size_t unitLength(std::u16string_view value, std::size_t at) {
  const std::size_t rest = value.size() - at;
  std::size_t length = 1;
  const char16_t c = value[at];
  if (c == u'\\' && value.substr(at, 3) == u"\\U+") {
    length = 7;  // whatever its digits, as the cut by characters keeps it
  } else if (c == u'\\' && startsMultiByteEscape(value, at)) {
    length = kMultiByteEscapeLength;
  } else if ((c == u'\\' || c == u'^') && rest > 1) {
    length = 2;
  }
  length = std::min(length, rest);
  // The last character of the unit may be the first half of a pair.
  if (at + length < value.size() && isHighSurrogate(value[at + length - 1]) &&
      isLowSurrogate(value[at + length]))
    ++length;
  return length;
}

std::size_t encodedLength(std::u16string_view unit, const CodePage& page) {
  for (char16_t c : unit)
    if (c >= 0x80) return page.encode(unit).size();
  return unit.size();  // ASCII takes a byte a character in every code page cut by bytes
}

}  // namespace

std::vector<std::size_t> chunkCutsByBytes(std::u16string_view value, const CodePage& page,
                                          std::size_t maxBytes) {
  std::vector<std::size_t> cuts;
  std::size_t chunkStart = 0;
  std::size_t chunkBytes = 0;
  for (std::size_t at = 0; at < value.size();) {
    const std::size_t length = unitLength(value, at);
    const std::size_t bytes = encodedLength(value.substr(at, length), page);
    if (chunkBytes + bytes > maxBytes && at > chunkStart) {
      cuts.push_back(at);
      chunkStart = at;
      chunkBytes = 0;
    }
    chunkBytes += bytes;
    at += length;
  }
  return cuts;
}

}  // namespace lexdraft
