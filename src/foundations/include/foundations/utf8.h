// UTF-8 <-> UTF-16 conversions with the behaviour of the platform converters:
// malformed input becomes U+FFFD per maximal invalid subsequence, lone surrogates encode as U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace lexdraft {

// Appends the UTF-16 form of the UTF-8 bytes to out.
void appendUtf8AsUtf16(std::string_view bytes, std::u16string& out);
// Appends the UTF-8 form of the UTF-16 text to out.
void appendUtf16AsUtf8(std::u16string_view text, std::string& out);

std::u16string utf8ToUtf16(std::string_view bytes);
std::string utf16ToUtf8(std::u16string_view text);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

}  // namespace lexdraft
