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
  // Bytes that are no characters of a two-byte code page (a lead byte without its trail) come
  // back as "?", so a line holding them is written anew without being cut.
  const std::string asWritten =
      ver <= 1018 && ansi.isMultiByte() ? ansi.encode(ansi.decode(bytes)) : std::string(bytes);
  const bool bytesAreCharacters = asWritten == bytes;
  AnsiLineReader written(targetPath);
  std::string_view line;
  bool afterChunkCode = false;
  fuzz::ValueCodes codes;
  while (written.next(line)) {
    if (codes.next(line) == fuzz::ValueCodes::Value) {
      const std::size_t length = ver > 1018 ? decodeUtf8(line).size() : line.size();
      if (length > 254 && line.find("OPEN:") == std::string_view::npos)
        fuzz::fail("an MTEXT value is left uncut");
    }
    const bool cut = asWritten.find(line) == std::string::npos;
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
  if (ver <= 1018 && !bytesAreCharacters) return 0;
  if (fuzz::holdsNulBeyondPadding(bytes)) return 0;
  if (fuzz::endsOnHeldGroupCode(bytes)) return 0;
  if (fuzz::groupCodesOutOfStep(inputPath)) return 0;
  const std::string difference = testing::compareTexts(inputPath, targetPath, ver, ansi);
  if (!difference.empty()) fuzz::fail("a value does not come back from its chunks: " + difference);
  return 0;
}
