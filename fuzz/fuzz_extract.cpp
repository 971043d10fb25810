// The extraction scanner over arbitrary bytes: it fails cleanly or writes a skeleton with one line
// per drawing line and a text file of identifier/text pairs.
#include "engines/extraction_scanner.h"
#include "foundations/error.h"
#include "foundations/line_reader.h"
#include "support.h"

using namespace lexdraft;

namespace {

std::uint64_t countLines(const std::string& path) {
  UnicodeLineReader reader(path);
  std::u16string_view line;
  while (reader.next(line)) {
  }
  return reader.lineNumber();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte chooses the options and the version.
  std::uint8_t flags = data[0];
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string drawing = fuzz::writeScratch("d.dxf", bytes);
  ScanOptions options{bool(flags & 1), bool(flags & 2), bool(flags & 4), bool(flags & 8),
                      bool(flags & 16)};
  std::int32_t ver = flags & 32 ? 1027 : 1015;
  static const CodePage ansi = CodePage::windows1252();
  std::string textPath = fuzz::scratchFolder() + "/d-trans1.txt";
  std::string skeletonPath = fuzz::scratchFolder() + "/d-trans2.txt";
  std::uint64_t drawingLines = 0;
  try {
    UnicodeLineWriter text(textPath);
    UnicodeLineWriter skeleton(skeletonPath);
    ScanTarget target{ver, ansi, options, text, skeleton, nullptr};
    AnsiLineReader lines(drawing);
    scanDrawing(lines, target);
    drawingLines = lines.lineNumber();
    text.commit();
    skeleton.commit();
  } catch (const Error&) {
    return 0;
  }
  if (countLines(skeletonPath) != drawingLines) fuzz::fail("skeleton line count differs");
  if (countLines(textPath) % 2 != 0) {
    // Only an escaped line feed ("\U+000A") in a segment can add a line.
    if (bytes.find("\\U+") == std::string_view::npos)
      fuzz::fail("text file is not identifier/text pairs");
  }
  return 0;
}
