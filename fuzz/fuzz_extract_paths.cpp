// The extraction scanner's short path for ordinary lines against its plain path over arbitrary
// bytes: both fail with the same error or write the same pair, byte for byte.
#include <fstream>
#include <sstream>

#include "engines/extraction_scanner.h"
#include "foundations/error.h"
#include "foundations/line_reader.h"
#include "scan_line_by_line.h"
#include "support.h"

using namespace lexdraft;

namespace {

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The text file and skeleton file of one scan, or the error.
enum class Path { LineByLine, OneThread, TwoThreads };

std::string scan(const std::string& drawing, std::int32_t ver, const ScanOptions& options,
                 Path path) {
  static const CodePage ansi = CodePage::windows1252();
  const std::string textPath = fuzz::scratchFolder() + "/d-trans1.txt";
  const std::string skeletonPath = fuzz::scratchFolder() + "/d-trans2.txt";
  try {
    UnicodeLineWriter text(textPath);
    UnicodeLineWriter skeleton(skeletonPath);
    ScanTarget target{ver, ansi, options, text, skeleton, nullptr, path == Path::TwoThreads};
    AnsiLineReader lines(drawing);
    if (path == Path::LineByLine) {
      scanDrawingLineByLine(lines, target);
    } else {
      scanDrawing(lines, target);
    }
    text.commit();
    skeleton.commit();
  } catch (const Error& e) {
    return std::string("error: ") + e.what();
  }
  return contentOf(textPath) + '\0' + contentOf(skeletonPath);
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
  const std::string plain = scan(drawing, ver, options, Path::LineByLine);
  if (scan(drawing, ver, options, Path::OneThread) != plain)
    fuzz::fail("the short path and the plain path of extraction differ");
  if (scan(drawing, ver, options, Path::TwoThreads) != plain)
    fuzz::fail("extraction with a second thread and the plain path differ");
  return 0;
}
