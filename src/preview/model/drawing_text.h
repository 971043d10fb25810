// The preview's door to the shared drawing foundations: reading a drawing's lines, finding its
// version and turning its bytes into Unicode text the way extraction does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lexdraft::preview {

// The lines of a drawing file as bytes, without their line ends.
class DrawingLines {
 public:
  // Throws a lexdraft error naming the file and the cause when it cannot be opened.
  explicit DrawingLines(const std::string& path);
  ~DrawingLines();
  DrawingLines(const DrawingLines&) = delete;
  DrawingLines& operator=(const DrawingLines&) = delete;

  // The next line, valid until the following call; false at the end of the file.
  bool next(std::string_view& line);
  std::uint64_t lineNumber() const;
  const std::string& path() const;

 private:
  struct Reader;
  std::unique_ptr<Reader> reader_;
};

// The drawing version from its "$ACADVER" header variable; 0 when there is none or when its value
// is no version number (a preview draws what it can rather than stop).
std::int32_t probeDrawingVersion(const std::string& path);

// Drawing bytes -> Unicode text for one drawing: UTF-8 above version 1018, the drawing's code
// page otherwise.
class DrawingTextDecoder {
 public:
  // The code page by ICU name ("windows-1252", ...); throws a lexdraft error when unknown.
  DrawingTextDecoder(std::int32_t version, std::string_view codePage);
  ~DrawingTextDecoder();
  DrawingTextDecoder(DrawingTextDecoder&&) noexcept;
  DrawingTextDecoder& operator=(DrawingTextDecoder&&) noexcept;

  // Decodes what follows with another code page (the one the drawing's header names); throws a
  // lexdraft error when the name is unknown, and keeps the one it had.
  void useCodePage(std::string_view codePage);
  // The ICU name of the code page text is decoded with: "UTF-8" above version 1018.
  std::string codePageName() const;

  std::int32_t version() const { return version_; }
  void appendDecoded(std::string_view bytes, std::u16string& out) const;
  std::u16string decode(std::string_view bytes) const;
  // Decoded, with "\U+" and "\M+" escapes resolved; an escape that does not resolve stays as it is.
  std::u16string decodeText(std::string_view bytes) const;

 private:
  struct CodePageHolder;
  std::int32_t version_;
  std::unique_ptr<CodePageHolder> codePage_;
};

}  // namespace lexdraft::preview
