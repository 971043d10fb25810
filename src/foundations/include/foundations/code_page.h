// A code page for converting between bytes and UTF-16 text: the system ANSI code page of the
// drawings (a setting, windows-1252 by default) or UTF-8. Characters a code page lacks become "?";
// best-fit mappings are never used, and single-byte code pages round-trip every byte.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace lexdraft {

class CodePage {
 public:
  // Opens a code page by ICU name ("windows-1252", "windows-932", "UTF-8", ...) or as "johab"
  // (also "windows-1361", "x-johab"; any case), Korean Johab, which ICU lacks.
  // Throws lexdraft::Error when the name is unknown.
  static CodePage open(std::string_view name);
  static CodePage utf8();
  // The default system ANSI code page.
  static CodePage windows1252();

  const std::string& name() const;
  bool isSingleByte() const;
  bool isUtf8() const;

  void appendDecoded(std::string_view bytes, std::u16string& out) const;
  // The decoded bytes, written into room's storage, which only grows: a caller that decodes text
  // after text keeps its storage instead of filling it anew each time.
  std::u16string_view decodeReusing(std::string_view bytes, std::u16string& room) const;
  void appendEncoded(std::u16string_view text, std::string& out) const;
  std::u16string decode(std::string_view bytes) const;
  std::string encode(std::u16string_view text) const;

  // Like appendEncoded, but each code unit of a character the code page lacks becomes "\U+XXXX"
  // (upper-case digits) instead of "?", so that the character survives in a drawing.
  void appendEncodedOrEscaped(std::u16string_view text, std::string& out) const;
  // True when two bytes may stand for one character (windows-932, 936, 949, 950, Johab).
  bool isMultiByte() const;
  // True when every character U+00A0 to U+00FF is the byte of the same value (windows-1252).
  bool keepsLatin1UpperHalf() const;

  // True when this one code unit, converted alone, gives the code page's "?" (byte 63).
  bool encodesAsQuestionMark(char16_t unit) const;

  struct Impl;

 private:
  explicit CodePage(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<const Impl> impl_;
};

}  // namespace lexdraft
