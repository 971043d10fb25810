// MTEXT re-splitting over arbitrary drawing lines: no value line it writes is longer than a chunk
// unless it was written whole ("OPEN:" values and lines outside MTEXT), and no MTEXT value is left
// uncut; the chunks of a value,
// joined, give the value back; and a chunk cut from a value of a code page of two-byte characters
// never ends inside a character.
#include "engines/resplit.h"
#include "foundations/error.h"
#include "foundations/line_reader.h"
#include "foundations/utf8.h"
#include "support.h"
#include "support/drawing_comparison.h"

using namespace lexdraft;

namespace {

bool startsWithSubclassMarker(std::string_view line) {
  if (line.size() < 4) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if ((line[i] | 0x20) != "acdb"[i]) return false;
  return true;
}

// Reads lines the way re-splitting does: a subclass marker line, even as a value, says whether an
// MTEXT is open; there "  1" announces its value, anywhere "  3" a chunk.
struct ValueCodes {
  enum Kind { Other, ChunkCode, ValueCode, Chunk, Value };
  bool inMText = false;
  bool valueNext = false;
  bool chunkNext = false;

  Kind next(std::string_view line) {
    if (startsWithSubclassMarker(line)) inMText = line == "AcDbMText";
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
};

// Whether a group code re-splitting acts on stands where, counting pairs from the first line, a
// value does: made-up lines that lost one. The comparison goes by pairs and cannot line them up.
bool codesOutOfStep(const std::string& path) {
  AnsiLineReader lines(path);
  ValueCodes codes;
  std::string_view line;
  for (std::uint64_t index = 0; lines.next(line); ++index) {
    const ValueCodes::Kind kind = codes.next(line);
    if ((kind == ValueCodes::ChunkCode || kind == ValueCodes::ValueCode) && index % 2 == 1)
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::int32_t ver = data[0] & 1 ? 1027 : 1015;
  static const CodePage western = CodePage::windows1252();
  static const CodePage gbk = CodePage::open("windows-936");
  const CodePage& ansi = data[0] & 2 ? gbk : western;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string inputPath = fuzz::writeScratch("r.bak", bytes);
  std::string targetPath = fuzz::scratchFolder() + "/r.dxf";
  try {
    AnsiLineReader intermediate(inputPath);
    AnsiLineWriter target(targetPath);
    resplitMText(intermediate, target, ver, ansi);
    target.commit();
  } catch (const Error&) {
    return 0;
  }
  AnsiLineReader written(targetPath);
  std::string_view line;
  bool afterChunkCode = false;
  ValueCodes codes;
  while (written.next(line)) {
    if (codes.next(line) == ValueCodes::Value) {
      const std::size_t length = ver > 1018 ? decodeUtf8(line).size() : line.size();
      if (length > 254 && line.find("OPEN:") == std::string_view::npos)
        fuzz::fail("an MTEXT value is left uncut");
    }
    const bool cut = bytes.find(line) == std::string_view::npos;
    // Chunks written under "  3" are never longer than 254 characters.
    if (afterChunkCode && ver <= 1018 && line.size() > 254 && cut)
      fuzz::fail("a cut chunk is longer than 254 characters");
    if (afterChunkCode && ver <= 1018 && ansi.isMultiByte() && cut &&
        ansi.encode(ansi.decode(line)) != line)
      fuzz::fail("a chunk ends inside a two-byte character");
    afterChunkCode = line == "  3";
  }
  // Every value, its chunks joined, is the value it was: none left uncut, none losing characters.
  // Bytes that are no UTF-8 in a UTF-8 drawing are read as U+FFFD, and are no value to keep.
  if (ver > 1018 && !isValidUtf8(bytes)) return 0;
  // Nor are bytes that are no characters of a two-byte code page (a lead byte without its trail).
  if (ver <= 1018 && ansi.isMultiByte() && ansi.encode(ansi.decode(bytes)) != bytes) return 0;
  if (fuzz::holdsNulBeyondPadding(bytes)) return 0;
  if (fuzz::endsOnHeldGroupCode(bytes)) return 0;
  if (codesOutOfStep(inputPath)) return 0;
  const std::string difference = testing::compareTexts(inputPath, targetPath, ver, ansi);
  if (!difference.empty()) fuzz::fail("a value does not come back from its chunks: " + difference);
  return 0;
}
