// Line writers over an OutputFile. Every line ends with CR LF.
#pragma once

#include <bit>
#include <cstring>
#include <string>
#include <string_view>

#include "foundations/output_file.h"

namespace lexdraft {

static_assert(std::endian::native == std::endian::little,
              "UTF-16LE output assumes a little-endian host");

// Writes bytes as they are: the ANSI stream of intermediate and target drawings.
class AnsiLineWriter {
 public:
  explicit AnsiLineWriter(std::string targetPath) : file_(std::move(targetPath)) {}
  void write(std::string_view bytes) { file_.write(bytes); }
  void writeLine(std::string_view bytes) {
    file_.write(bytes);
    file_.write("\r\n");
  }
  void commit() { file_.commit(); }
  OutputFile& file() { return file_; }

 private:
  OutputFile file_;
};

// Writes UTF-16LE text that begins with the byte-order mark FF FE: the translation file pair.
class UnicodeLineWriter {
 public:
  explicit UnicodeLineWriter(std::string targetPath) : file_(std::move(targetPath)) {
    file_.write("\xFF\xFE");
  }
  void write(std::u16string_view text) {
    file_.write(std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * 2));
  }
  void writeLine(std::u16string_view text) {
    write(text);
    write(u"\r\n");
  }
  // Writes ASCII bytes as UTF-16 without building a text first.
  void writeAscii(std::string_view ascii) {
    char wide[512];
    while (!ascii.empty()) {
      std::size_t n = std::min<std::size_t>(ascii.size(), sizeof wide / 2);
      for (std::size_t i = 0; i < n; ++i) {
        wide[2 * i] = ascii[i];
        wide[2 * i + 1] = 0;
      }
      file_.write(std::string_view(wide, 2 * n));
      ascii.remove_prefix(n);
    }
  }
  void commit() { file_.commit(); }
  OutputFile& file() { return file_; }

 private:
  OutputFile file_;
};

}  // namespace lexdraft
