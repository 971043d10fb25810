// Johab (Korean, code page 1361), which ICU has no converter for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lexdraft {

// The character a Johab lead and trail byte stand for; nullopt when they are none. Hangul
// syllables and lone jamo come from the bytes' bit fields, symbols and hanja from KS X 1001.
std::optional<char32_t> decodeJohabPair(unsigned char lead, unsigned char trail);

// Johab bytes -> UTF-16, as ICU reads the other double-byte code pages: a byte below 80 is ASCII;
// a lead byte and a byte that may follow it are one character, U+FFFD when they stand for none;
// any other byte (a lead byte without such a second byte) is U+FFFD alone.
void appendDecodedJohab(std::string_view bytes, std::u16string& out);

// The two bytes (lead << 8 | trail) of a character from U+0080 up; nullopt when Johab lacks it.
// Only inverses of decodeJohabPair: decodeJohabPair of the bytes gives the character back.
std::optional<std::uint16_t> encodeJohab(char16_t unit);

}  // namespace lexdraft
