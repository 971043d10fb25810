// The merge over an arbitrary skeleton and text file: it fails cleanly or writes one drawing line
// per skeleton line, and the re-splitting then runs over what it wrote.
#include "engines/merge.h"
#include "engines/resplit.h"
#include "engines/segment_texts.h"
#include "foundations/error.h"
#include "foundations/line_reader.h"
#include "support.h"

using namespace lexdraft;

namespace {

template <class Reader, class View>
std::uint64_t countLines(Reader&& reader) {
  View line;
  while (reader.next(line)) {
  }
  return reader.lineNumber();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // First byte: version and font; the rest: skeleton, a 0xFF 0x00 0xFF separator, text file.
  std::uint8_t flags = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::size_t cut = rest.find(std::string_view("\xFF\x00\xFF", 3));
  std::string_view skeletonBytes = rest.substr(0, cut);
  std::string_view textBytes = cut == std::string_view::npos ? "" : rest.substr(cut + 3);
  std::string skeletonPath = fuzz::writeScratch("p-trans2.txt", skeletonBytes);
  std::string textPath = fuzz::writeScratch("p-trans1.txt", textBytes);
  std::string intermediatePath = fuzz::scratchFolder() + "/p-trans.bak";
  std::string targetPath = fuzz::scratchFolder() + "/p-trans.dxf";
  static const CodePage ansi = CodePage::windows1252();
  std::int32_t ver = flags & 1 ? 1027 : 1015;
  MergeContext context{ver, ansi, flags & 2 ? u"SimSun" : u"", u"", nullptr};
  try {
    UnicodeLineReader skeleton(skeletonPath);
    SegmentTexts texts(textPath);
    AnsiLineWriter intermediate(intermediatePath);
    mergePair(skeleton, texts, intermediate, context);
    intermediate.commit();
  } catch (const Error&) {
    return 0;
  }
  std::uint64_t skeletonLines =
      countLines<UnicodeLineReader, std::u16string_view>(UnicodeLineReader(skeletonPath));
  std::uint64_t drawingLines =
      countLines<AnsiLineReader, std::string_view>(AnsiLineReader(intermediatePath));
  if (skeletonLines != drawingLines) fuzz::fail("intermediate line count differs from skeleton");
  try {
    AnsiLineReader intermediate(intermediatePath);
    AnsiLineWriter target(targetPath);
    resplitMText(intermediate, target, ver, ansi);
    target.commit();
  } catch (const Error&) {
  }
  return 0;
}
