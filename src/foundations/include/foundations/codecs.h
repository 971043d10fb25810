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

// Drawing text as read -> Unicode text: UTF-8 decoding above 1018, the ANSI characters otherwise.
std::u16string Decodificar(std::string_view x, std::int32_t ver, const CodePage& ansi);
void appendDecodificar(std::string_view x, std::int32_t ver, const CodePage& ansi,
                       std::u16string& out);

// Unicode text -> bytes to write: UTF-8 up to the first NUL above 1018; the ANSI bytes otherwise
// ("?" for characters the code page lacks).
std::string Codificar(std::u16string_view x, std::int32_t ver, const CodePage& ansi);
void appendCodificar(std::u16string_view x, std::int32_t ver, const CodePage& ansi,
                     std::string& out);

// The bytes behind a byte text read as UTF-8, up to the first zero byte.
std::u16string DecodeUTF8(std::string_view cnvUni);
// The UTF-8 bytes of a text.
std::string EncodeUTF8(std::u16string_view cnvUni);

// How Uni treats an escape that is not "\U+" and four hexadecimal digits.
enum class MalformedEscapes { Fail, KeepAsText };

// Resolves "\U+XXXX" escapes (capital U, digits in either case). With Fail, a malformed escape
// throws lexdraft::Error without a file; callers add the place.
std::u16string Uni(std::u16string_view x, MalformedEscapes malformed = MalformedEscapes::Fail);
void appendUni(std::u16string_view x, std::u16string& out,
               MalformedEscapes malformed = MalformedEscapes::Fail);

// Writes every code unit above U+00FF as "\U+XXXX"; a unit below 256 becomes the ANSI character of
// that byte value.
std::u16string Uni2(std::u16string_view x, const CodePage& ansi);
// The bytes an ANSI stream writes for Uni2(x): the byte itself below 256, the escape otherwise.
void appendUni2Bytes(std::u16string_view x, std::string& out);

// Two upper-case hexadecimal digits.
std::string Hex2(unsigned x);

}  // namespace lexdraft
