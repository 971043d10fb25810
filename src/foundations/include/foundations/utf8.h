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

// Well-formed UTF-8 measured and walked in the UTF-16 units it decodes to, without decoding it:
// every byte but a continuation byte starts a character of one unit, a four-byte lead one of two.
std::size_t utf16Length(std::string_view wellFormedUtf8);

// A walk forward through well-formed UTF-8, always at the start of a character.
class Utf8UnitCursor {
 public:
  explicit Utf8UnitCursor(std::string_view wellFormedUtf8) : bytes_(wellFormedUtf8) {}
  std::size_t unit() const { return unit_; }
  std::size_t byte() const { return byte_; }
  bool atEnd() const { return byte_ >= bytes_.size(); }
  // The first byte of the character at the cursor.
  unsigned char lead() const { return static_cast<unsigned char>(bytes_[byte_]); }
  // Places the cursor at the character that starts at unit and byte.
  void setTo(std::size_t unit, std::size_t byte) {
    unit_ = unit;
    byte_ = byte;
  }
  // Moves to the next character.
  void step();
  // Moves to the character that holds unit `wanted` (at or after the cursor's): `wanted` itself,
  // or the first unit of its surrogate pair.
  void moveTo(std::size_t wanted);

 private:
  std::string_view bytes_;
  std::size_t unit_ = 0;
  std::size_t byte_ = 0;
};

}  // namespace lexdraft
