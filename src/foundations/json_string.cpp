/*
 * Turns text into a quoted JSON string literal, repairing its UTF-8 first and then escaping byte
 * by byte.
 */
#include "foundations/json_string.h"

#include "foundations/utf8.h"

namespace lexdraft {

std::string jsonString(std::string_view text) {
  // Malformed input takes the UTF-16 round trip, which leaves U+FFFD for bad bytes.
  std::string utf8 = isValidUtf8(text) ? std::string(text) : encodeUtf8(decodeUtf8(text));
  std::string out = "\"";
  for (char ch : utf8) {
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Without the cast, signed chars from 0x80 up would count as control characters.
        if (static_cast<unsigned char>(ch) < 0x20) {
          static constexpr char kDigits[] = "0123456789abcdef";
          out += "\\u00";
          out += kDigits[(ch >> 4) & 0xF];
          out += kDigits[ch & 0xF];
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

}  // namespace lexdraft
