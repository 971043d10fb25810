#include "foundations/drawing_check.h"

#include <cstdio>
#include <memory>

#include "foundations/error.h"

namespace lexdraft {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

void checkAsciiDrawing(std::string_view head, const std::string& path) {
  const std::string saveAsAscii = "; save it as ASCII DXF and try again";
  if (head.starts_with("AutoCAD Binary DXF"))
    throw Error(path, 0, "this is a binary DXF file, not an ASCII DXF drawing" + saveAsAscii);
  if (head.size() >= 6 && head.starts_with("AC10") && isDigit(head[4]) && isDigit(head[5]))
    throw Error(path, 0, "this is a DWG file, not an ASCII DXF drawing" + saveAsAscii);
  if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF"))
    throw Error(path, 0, "this drawing is saved as UTF-16 text, not as ASCII DXF" + saveAsAscii);
}

bool endsWithEofLine(const std::string& path, TextEncoding encoding) {
  constexpr std::uint64_t kTail = 512;  // beyond trailing blanks that old programs leave
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file || ::fseeko(file.get(), 0, SEEK_END) != 0) return true;
  const auto size = static_cast<std::uint64_t>(::ftello(file.get()));
  // UTF-16 units end where the file ends, so an even distance from the end keeps them whole.
  std::uint64_t start = size > kTail ? size - kTail : 0;
  const bool utf16 = encoding != TextEncoding::Utf8;
  if (utf16 && (size - start) % 2 != 0) ++start;
  std::string bytes(size - start, '\0');
  if (::fseeko(file.get(), static_cast<off_t>(start), SEEK_SET) != 0 ||
      std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
    return true;
  std::string tail;  // ASCII as it stands, anything else '?'
  if (!utf16) {
    tail = bytes;
  } else {
    const bool big = encoding == TextEncoding::Utf16BE;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      auto high = static_cast<unsigned char>(bytes[i + (big ? 0 : 1)]);
      auto low = static_cast<unsigned char>(bytes[i + (big ? 1 : 0)]);
      tail.push_back(high == 0 && low < 0x80 ? static_cast<char>(low) : '?');
    }
  }
  auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0' || c == '\x1A';
  };
  std::size_t end = tail.size();
  while (end > 0 && blank(tail[end - 1])) --end;
  std::size_t lineStart = tail.rfind('\n', end == 0 ? 0 : end - 1);
  lineStart = lineStart == std::string::npos || end == 0 ? 0 : lineStart + 1;
  while (lineStart < end && (tail[lineStart] == ' ' || tail[lineStart] == '\t')) ++lineStart;
  return std::string_view(tail).substr(lineStart, end - lineStart) == "EOF";
}

}  // namespace lexdraft
