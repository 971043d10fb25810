#include "foundations/drawing_check.h"

#include <cstdio>
#include <memory>

#include "foundations/error.h"
#include "foundations/platform.h"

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

namespace {

// The tail of the file from start, ASCII as it stands and anything else '?'.
bool readTail(std::FILE* file, std::uint64_t start, std::uint64_t size, TextEncoding encoding,
              std::string& tail) {
  std::string bytes(size - start, '\0');
  if (::fseeko(file, static_cast<off_t>(start), SEEK_SET) != 0 ||
      std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
    return false;
  tail.clear();
  if (encoding == TextEncoding::Utf8) {
    tail = std::move(bytes);
    return true;
  }
  const bool big = encoding == TextEncoding::Utf16BE;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto high = static_cast<unsigned char>(bytes[i + (big ? 0 : 1)]);
    auto low = static_cast<unsigned char>(bytes[i + (big ? 1 : 0)]);
    tail.push_back(high == 0 && low < 0x80 ? static_cast<char>(low) : '?');
  }
  return true;
}

using namespace std::string_view_literals;

// Blanks after the EOF line that are looked through, at most.
constexpr std::uint64_t kLongestLook = 64u << 20;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0' || c == '\x1A';
}

}  // namespace

bool endsWithEofLine(const std::string& path, TextEncoding encoding) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(platform::openFile(path, "rb"), std::fclose);
  if (!file || ::fseeko(file.get(), 0, SEEK_END) != 0) return true;
  const auto size = static_cast<std::uint64_t>(::ftello(file.get()));
  // Back from the end, more each time, until the last line that holds anything is whole: old
  // programs leave blanks after the EOF line.
  std::string tail;
  for (std::uint64_t want = 512;; want *= 8) {
    std::uint64_t start = size > want ? size - want : 0;
    // UTF-16 units end where the file ends, so an even distance from the end keeps them whole.
    if (encoding != TextEncoding::Utf8 && (size - start) % 2 != 0) ++start;
    if (!readTail(file.get(), start, size, encoding, tail)) return true;
    std::size_t end = tail.size();
    while (end > 0 && isBlank(tail[end - 1])) --end;
    std::size_t lineStart = end == 0 ? std::string::npos : tail.rfind('\n', end - 1);
    if (lineStart == std::string::npos && start > 0) {
      // The last line reaches back beyond what was read: only blanks before an "EOF" (or blanks
      // alone) need a longer look.
      std::string_view line(tail.data(), end);
      std::size_t text = line.find_first_not_of(" \t\r\n\x1A\0"sv);
      if (text != std::string_view::npos && line.substr(text) != "EOF") return false;
      if (want >= kLongestLook) return false;
      continue;
    }
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    while (lineStart < end && (tail[lineStart] == ' ' || tail[lineStart] == '\t')) ++lineStart;
    return std::string_view(tail).substr(lineStart, end - lineStart) == "EOF";
  }
}

}  // namespace lexdraft
