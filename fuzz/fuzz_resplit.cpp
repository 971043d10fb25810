// MTEXT re-splitting over arbitrary drawing lines: no value line it writes is longer than a chunk
// unless it was written whole ("OPEN:" values and lines outside MTEXT).
#include "engines/resplit.h"
#include "foundations/error.h"
#include "foundations/line_reader.h"
#include "support.h"

using namespace lexdraft;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::int32_t ver = data[0] & 1 ? 1027 : 1015;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string inputPath = fuzz::writeScratch("r.bak", bytes);
  std::string targetPath = fuzz::scratchFolder() + "/r.dxf";
  static const CodePage ansi = CodePage::windows1252();
  try {
    AnsiLineReader intermediate(inputPath);
    AnsiLineWriter target(targetPath);
    resplitMText(intermediate, target, ver, ansi);
    target.commit();
  } catch (const Error&) {
    return 0;
  }
  // Chunks written under "  3" are never longer than 254 characters.
  AnsiLineReader written(targetPath);
  std::string_view line;
  bool afterChunkCode = false;
  while (written.next(line)) {
    if (afterChunkCode && ver <= 1018 && line.size() > 254 &&
        bytes.find(line) == std::string_view::npos)
      fuzz::fail("a cut chunk is longer than 254 characters");
    afterChunkCode = line == "  3";
  }
  return 0;
}
