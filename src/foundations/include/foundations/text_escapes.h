// Character escapes inside drawing text: "\U+XXXX" names a Unicode character, "\M+NXXXX" a
// character of a double-byte code page (N: 1 windows-932, 2 windows-950, 3 windows-949, 4 Johab,
// 5 windows-936; XXXX: its two bytes, lead byte first).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "foundations/codecs.h"

namespace lexdraft {

inline constexpr std::size_t kMultiByteEscapeLength = 8;

// True when "\M+", a digit 1 to 5 and four hexadecimal digits (either case) start at text[at].
bool startsMultiByteEscape(std::u16string_view text, std::size_t at);

// The character named by the "\M+" escape at the start of escape; nullopt when there is no such
// escape or its bytes are no character of its code page.
std::optional<char32_t> decodeMultiByteEscape(std::u16string_view escape);

// Resolves "\U+" escapes as appendResolvedUnicodeEscapes does and the "\M+" escapes that decode; one that does not
// decode stays as written. "\\" is an escaped backslash: both characters stay, and the second
// starts no escape.
void appendResolvedEscapes(std::u16string_view text, std::u16string& out,
                           MalformedEscapes malformed = MalformedEscapes::Fail);
std::u16string resolveEscapes(std::u16string_view text,
                              MalformedEscapes malformed = MalformedEscapes::Fail);

// Appends text with NUL, LF and CR written as "\U+0000", "\U+000A" and "\U+000D": a translation
// file keeps one line per segment.
void appendLineBreaksEscaped(std::u16string_view text, std::u16string& out);

}  // namespace lexdraft
