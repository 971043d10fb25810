// Streaming line readers. A line ends at CR LF or at a lone LF; a file that ends with a line end
// gives no extra empty line. Lines are views into the reader's buffer, valid until the next read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace lexdraft {

// Reads a file's lines as bytes: the ANSI stream of drawings and intermediate drawings.
class AnsiLineReader {
 public:
  enum class IfMissing { Fail, ReadAsEmpty };
  // Throws lexdraft::Error naming the file and the cause when it cannot be opened.
  explicit AnsiLineReader(std::string path, IfMissing ifMissing = IfMissing::Fail);
  ~AnsiLineReader();
  AnsiLineReader(const AnsiLineReader&) = delete;
  AnsiLineReader& operator=(const AnsiLineReader&) = delete;

  // The next line without its line end; false at the end of the file.
  bool next(std::string_view& line);
  // The 1-based number of the line last returned.
  std::uint64_t lineNumber() const { return lineNumber_; }
  std::uint64_t bytesConsumed() const { return consumed_; }
  std::uint64_t fileSize() const { return fileSize_; }
  const std::string& path() const { return path_; }
  // The first bytes of the file (up to n), without moving the reading position.
  std::string_view peek(std::size_t n);

 private:
  bool fill();

  std::string path_;
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
  std::uint64_t lineNumber_ = 0;
  std::uint64_t consumed_ = 0;
  std::uint64_t fileSize_ = 0;
};

// How a Unicode text file is encoded; found from its first bytes (see detectTextEncoding).
enum class TextEncoding { Utf16LE, Utf16BE, Utf8 };

// Reads a file's lines as UTF-16 text: the translation file pair. The encoding is taken from the
// byte-order mark (UTF-16LE, UTF-16BE, UTF-8); a file without one is UTF-8 when it holds no zero
// byte and is valid UTF-8, UTF-16LE otherwise. The byte-order mark is not part of the first line.
class UnicodeLineReader {
 public:
  enum class IfMissing { Fail, ReadAsEmpty };
  explicit UnicodeLineReader(std::string path, IfMissing ifMissing = IfMissing::Fail);
  ~UnicodeLineReader();
  UnicodeLineReader(const UnicodeLineReader&) = delete;
  UnicodeLineReader& operator=(const UnicodeLineReader&) = delete;

  bool next(std::u16string_view& line);
  bool atEnd();
  std::uint64_t lineNumber() const { return lineNumber_; }
  TextEncoding encoding() const { return encoding_; }
  const std::string& path() const { return path_; }

 private:
  bool fill();

  std::string path_;
  std::FILE* file_ = nullptr;
  TextEncoding encoding_ = TextEncoding::Utf16LE;
  std::vector<char> raw_;
  std::string pending_;  // bytes of an incomplete character carried to the next read
  std::u16string text_;
  std::size_t begin_ = 0;
  bool eof_ = false;
  std::uint64_t lineNumber_ = 0;
};

}  // namespace lexdraft
