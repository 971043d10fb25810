/*
 * Turns raw fuzz bytes into scratch files and UTF-16 text, and tests those bytes for shapes that a
 * round-trip comparison cannot judge. Files go into one folder per process, made on first use. The
 * byte tests keep no state between calls; groupCodesOutOfStep runs a fresh ValueCodes over a file
 * from its first line.
 */
#include "support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "drawing_scanner.h"
#include "foundations/line_reader.h"

namespace lexdraft::fuzz {

const std::string& scratchFolder() {
  // Removed at exit: every run of a target makes its own, and /dev/shm is memory.
  struct Folder {
    std::string path;
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder folder = [] {
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                     ? "/dev/shm"
                                     : std::filesystem::temp_directory_path();
    std::filesystem::path dir = base / ("lexdraft-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Initializes folder directly, with no copy in between whose destructor would delete the new
    // directory.
    return Folder{dir.string()};
  }();
  return folder.path;
}

std::string writeScratch(const std::string& name, std::string_view bytes) {
  std::string path = scratchFolder() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::u16string asUtf16(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  // Low byte first: 34 12 becomes 0x1234. Testing i + 1 avoids the underflow size - 1 would have
  // on empty input.
  for (std::size_t i = 0; i + 1 < size; i += 2)
    text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  return text;
}

bool holdsNulBeyondPadding(std::string_view bytes) {
  const std::size_t lastByte = bytes.find_last_not_of('\0');
  // Padding follows a line end: NUL bytes alone are no padding.
  if (lastByte == std::string_view::npos) return !bytes.empty();
  const bool padded = lastByte + 1 < bytes.size();
  // The byte at lastByte is not NUL, so the search stops before it. "a\n" with NULs after it gives
  // false; "a" with NULs after it gives true, since no line end precedes them.
  return bytes.substr(0, lastByte).find('\0') != std::string_view::npos ||
         (padded && bytes[lastByte] != '\n');
}

void fail(const std::string& message) {
  std::fprintf(stderr, "fuzz property failed: %s\n", message.c_str());
  std::abort();
}

bool endsOnHeldGroupCode(std::string_view bytes) {
  std::string_view last = bytes;
  while (!last.empty() && (last.back() == '\n' || last.back() == '\r')) last.remove_suffix(1);
  const std::size_t lineBreak = last.find_last_of('\n');
  if (lineBreak != std::string_view::npos) last.remove_prefix(lineBreak + 1);
  return last == "  3" || last == "  1";
}

bool holdsIdentifierLookAlike(std::string_view bytes) {
  // Moving on by one finds overlaps: in "###1" the match at 0 is followed by '#', the match at 1
  // by the digit.
  for (std::size_t at = bytes.find("##"); at != std::string_view::npos;
       at = bytes.find("##", at + 1)) {
    if (at + 2 < bytes.size() && bytes[at + 2] >= '0' && bytes[at + 2] <= '9') return true;
  }
  return false;
}

ValueCodes::Kind ValueCodes::next(std::string_view line) {
  if (scanning::startsWithAcdbAnyCase(line)) inMText = line == "AcDbMText";
  // Pending values are consumed before codes are looked for, so of two "  3" lines in a row the
  // first is ChunkCode and the second its Chunk.
  if (chunkNext) {
    chunkNext = false;
    return Chunk;
  }
  if (valueNext) {
    valueNext = false;
    return Value;
  }
  if (inMText && line == "  1") {
    valueNext = true;
    return ValueCode;
  }
  if (line == "  3") {
    chunkNext = true;
    return ChunkCode;
  }
  return Other;
}

bool groupCodesOutOfStep(const std::string& path) {
  AnsiLineReader lines(path);
  ValueCodes codes;
  std::string_view line;
  for (std::uint64_t index = 0; lines.next(line); ++index) {
    const ValueCodes::Kind kind = codes.next(line);
    // Codes belong on even indexes: the lines "  0", "  3" put a chunk code at index 1, which
    // gives true.
    if ((kind == ValueCodes::ChunkCode || kind == ValueCodes::ValueCode) && index % 2 == 1)
      return true;
  }
  return false;
}

}  // namespace lexdraft::fuzz
