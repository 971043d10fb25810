// Converting drawing text to Unicode text and back, by drawing version.
//
// A byte text (a line read through an ANSI stream, or text to be written through one) is held as
// its bytes; the characters the system ANSI code page gives those bytes are its text. Drawings of
// version 1018 and below hold text in the ANSI code page, later ones hold UTF-8. Unicode text is
// UTF-16; positions count code units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundations/code_page.h"

namespace lexdraft {

// Above this version drawing text is UTF-8.
constexpr std::int32_t kLastAnsiVersion = 1018;

inline bool isUtf8Version(std::int32_t ver) {
  return ver > kLastAnsiVersion;
}

// Drawing text as read -> Unicode text: UTF-8 up to the first zero byte above 1018, the ANSI
// characters otherwise.
std::u16string decodeDrawingText(std::string_view bytes, std::int32_t ver, const CodePage& ansi);
void appendDecodedDrawingText(std::string_view bytes, std::int32_t ver, const CodePage& ansi,
                              std::u16string& out);
// The same text written into room's storage, which only grows (CodePage::decodeReusing).
std::u16string_view decodeDrawingTextReusing(std::string_view bytes, std::int32_t ver,
                                             const CodePage& ansi, std::u16string& room);

// Unicode text -> bytes to write: UTF-8 up to the first NUL above 1018; the ANSI bytes otherwise
// ("?" for characters the code page lacks).
std::string encodeDrawingText(std::u16string_view text, std::int32_t ver, const CodePage& ansi);
void appendEncodedDrawingText(std::u16string_view text, std::int32_t ver, const CodePage& ansi,
                              std::string& out);

// How resolveUnicodeEscapes treats an escape that is not "\U+" and four hexadecimal digits.
enum class MalformedEscapes { Fail, KeepAsText };

// Resolves "\U+XXXX" escapes (capital U, digits in either case). With Fail, a malformed escape
// throws lexdraft::Error without a file; callers add the place.
std::u16string resolveUnicodeEscapes(std::u16string_view text,
                                     MalformedEscapes malformed = MalformedEscapes::Fail);
void appendResolvedUnicodeEscapes(std::u16string_view text, std::u16string& out,
                                  MalformedEscapes malformed = MalformedEscapes::Fail);

// Writes every code unit above U+00FF as "\U+XXXX"; a unit below 256 becomes the ANSI character
// of that byte value.
std::u16string escapeNonLatin1Characters(std::u16string_view text, const CodePage& ansi);
// The bytes an ANSI stream writes for escapeNonLatin1Characters(text): the byte itself below 256,
// the escape otherwise.
void appendEscapedNonLatin1Bytes(std::u16string_view text, std::string& out);

// Two upper-case hexadecimal digits.
std::string hexByte(unsigned value);

}  // namespace lexdraft
