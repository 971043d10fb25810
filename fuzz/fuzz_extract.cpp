// The extraction scanner over arbitrary bytes: it fails cleanly or writes a skeleton with one line
// per drawing line and a text file of identifier/text pairs, and re-constructing that untranslated
// pair gives the drawing back (line for line above AC1018, text for text up to it, as the
// round-trip tests compare them).
#include "engines/extraction_scanner.h"
#include "engines/one_pass_rebuild.h"
#include "engines/segment_texts.h"
#include "foundations/drawing_check.h"
#include "foundations/error.h"
#include "foundations/line_reader.h"
#include "foundations/utf8.h"
#include "support.h"
#include "support/drawing_comparison.h"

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
  // A NUL, LF or CR in a segment stays an escape, so every segment is one line.
  if (countLines(textPath) % 2 != 0) fuzz::fail("text file is not identifier/text pairs");

  // A text file holds characters: bytes that are no UTF-8 in a UTF-8 drawing cannot come back.
  // A binary DXF or DWG file is refused before extraction, as the extract command does.
  if (ver > 1018 && !isValidUtf8(bytes)) return 0;
  // UTF-8 drawings get their "\U+" and "\M+" escapes back as the characters they stand for,
  // which the line-for-line comparison does not count as the same line.
  if (ver > 1018) {
    for (std::string_view escape : {"\\U+", "\\u+", "\\M+", "\\m+"})
      if (bytes.find(escape) != std::string_view::npos) return 0;
  }
  if (fuzz::holdsNulBeyondPadding(bytes)) return 0;
  // A UTF-8 drawing's lines are written up to a NUL, padding included.
  if (ver > 1018 && bytes.find('\0') != std::string_view::npos) return 0;
  if (fuzz::endsOnHeldGroupCode(bytes)) return 0;
  if (fuzz::holdsIdentifierLookAlike(bytes)) return 0;
  if (testing::textValueOutOfStep(skeletonPath)) return 0;
  if (fuzz::groupCodesOutOfStep(drawing)) return 0;
  try {
    checkAsciiDrawing(bytes.substr(0, kDrawingCheckBytes), drawing);
  } catch (const Error&) {
    return 0;
  }
  const std::string intermediatePath = fuzz::scratchFolder() + "/d-trans.bak";
  const std::string targetPath = fuzz::scratchFolder() + "/d-trans.dxf";
  try {
    UnicodeLineReader skeleton(skeletonPath);
    SegmentTexts texts(textPath);
    AnsiLineWriter intermediate(intermediatePath);
    AnsiLineWriter target(targetPath);
    TextFileReport report =
        rebuildInOnePass(skeleton, texts, intermediate, target, MergeContext{ver, ansi, u"", u""});
    if (!report.clean()) fuzz::fail("the untranslated pair misses or repeats identifiers");
  } catch (const Error& e) {
    fuzz::fail(std::string("the untranslated pair cannot be re-constructed: ") + e.what());
  }
  const std::string difference =
      ver > 1018 ? testing::compareLines(drawing, skeletonPath, targetPath)
                 : testing::compareTexts(drawing, targetPath, ver, ansi);
  if (!difference.empty()) fuzz::fail("the drawing does not come back: " + difference);
  return 0;
}
