// UTF-8 <-> UTF-16 conversions with the behaviour of the platform converters:
// malformed input becomes U+FFFD per maximal invalid subsequence, lone surrogates encode as U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lexdraft {

// Appends the UTF-16 form of the UTF-8 bytes to out; returns whether they were well formed.
bool appendDecodedUtf8(std::string_view bytes, std::u16string& out);
// Writes the UTF-16 form of the UTF-8 bytes at dst, which has room for bytes.size() units (never
// more are written); returns the units written and, through wellFormed, whether the bytes were.
std::size_t decodeUtf8Into(std::string_view bytes, char16_t* dst, bool* wellFormed = nullptr);
// The same, written into room's storage, which only grows: a caller that decodes text after text
// keeps its storage instead of filling it anew each time.
std::u16string_view decodeUtf8Reusing(std::string_view bytes, std::u16string& room,
                                      bool* wellFormed = nullptr);
// Appends the UTF-8 form of the UTF-16 text to out.
void appendEncodedUtf8(std::u16string_view text, std::string& out);
// Writes the UTF-8 form of the UTF-16 text at dst, which has room for three bytes a unit (a
// surrogate pair's four bytes stand for two); returns the bytes written.
std::size_t encodeUtf8Into(std::u16string_view text, char* dst);

std::u16string decodeUtf8(std::string_view bytes);
std::string encodeUtf8(std::u16string_view text);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

}  // namespace lexdraft
