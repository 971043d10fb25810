// Helpers shared by the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lexdraft::fuzz {

// A private scratch folder in memory-backed storage where possible, made once per process.
const std::string& scratchFolder();
// Writes the bytes to a file of that name in the scratch folder and returns its path.
std::string writeScratch(const std::string& name, std::string_view bytes);
// The input's code units, two bytes each (an odd last byte is dropped).
std::u16string asUtf16(const std::uint8_t* data, std::size_t size);
// True when a NUL byte stands anywhere but in padding after the last line break. A value ends at
// a NUL, so such bytes cannot come back; real drawings hold NULs only as that padding.
bool holdsNulBeyondPadding(std::string_view bytes);
// True when the last line is "  3" or "  1": re-splitting holds such a line for the value that
// follows, and a drawing that ends first leaves it out, as it always has.
bool endsOnHeldGroupCode(std::string_view bytes);
// True when "##" and a digit stand anywhere: the pair format has no escape, so a drawing's own
// "##1xxxxx##" reads back as an identifier, missing from the text file.
bool holdsIdentifierLookAlike(std::string_view bytes);
// Reads lines the way re-splitting does: a subclass marker line, even as a value, says whether an
// MTEXT is open; there "  1" announces its value, anywhere "  3" a chunk.
struct ValueCodes {
  enum Kind { Other, ChunkCode, ValueCode, Chunk, Value };
  bool inMText = false;
  bool valueNext = false;
  bool chunkNext = false;

  Kind next(std::string_view line);
};
// Whether a group code re-splitting acts on stands where, counting pairs from the first line, a
// value does: made-up lines that lost one. The round-trip comparison goes by pairs and cannot
// line them up.
bool groupCodesOutOfStep(const std::string& path);
// Aborts with the message, so libFuzzer records the input.
[[noreturn]] void fail(const std::string& message);

}  // namespace lexdraft::fuzz
