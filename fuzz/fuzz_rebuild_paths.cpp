// Re-construction in one pass, either way it runs, against merge followed by re-splitting, over
// an arbitrary skeleton and text file: both fail with the same error or write the same intermediate and target drawings
// and miss the same identifiers. Every skeleton line the merge copies as plain bytes is also what
// the character-by-character merge writes for it.
#include <fstream>
#include <sstream>

#include "engines/merge.h"
#include "engines/one_pass_rebuild.h"
#include "engines/resplit.h"
#include "engines/segment_texts.h"
#include "foundations/error.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"
#include "merge_lines.h"
#include "support.h"

using namespace lexdraft;

namespace {

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string joined(const TextFileReport& report) {
  std::string out;
  for (const std::string& identifier : report.missing) out += identifier + "\n";
  for (const DuplicateIdentifier& d : report.duplicates)
    out += d.identifier + " " + std::to_string(d.line) + " " + std::to_string(d.firstLine) + "\n";
  for (const JoinedText& j : report.joined)
    out += j.identifier + " " + std::to_string(j.line) + " " + std::to_string(j.lines) + "\n";
  return out;
}

std::string inOnePass(const std::string& skeletonPath, const std::string& textPath,
                      const MergeContext& context, IoThreads threads) {
  const std::string bak = fuzz::scratchFolder() + "/one.bak";
  const std::string dxf = fuzz::scratchFolder() + "/one.dxf";
  std::string missing;
  try {
    UnicodeLineReader skeleton(skeletonPath);
    SegmentTexts texts(textPath);
    AnsiLineWriter intermediate(bak);
    AnsiLineWriter target(dxf);
    missing = joined(rebuildInOnePass(skeleton, texts, intermediate, target, context, threads));
  } catch (const Error& e) {
    return std::string("error: ") + e.what();
  }
  return missing + '\0' + contentOf(bak) + '\0' + contentOf(dxf);
}

std::string inTwoPasses(const std::string& skeletonPath, const std::string& textPath,
                        const MergeContext& context) {
  const std::string bak = fuzz::scratchFolder() + "/two.bak";
  const std::string dxf = fuzz::scratchFolder() + "/two.dxf";
  std::string missing;
  try {
    {
      UnicodeLineReader skeleton(skeletonPath);
      SegmentTexts texts(textPath);
      AnsiLineWriter intermediate(bak);
      missing = joined(mergePair(skeleton, texts, intermediate, context));
      intermediate.commit();
    }
    AnsiLineReader intermediate(bak);
    AnsiLineWriter target(dxf);
    resplitMText(intermediate, target, context.ver, context.ansi);
    target.commit();
  } catch (const Error& e) {
    return std::string("error: ") + e.what();
  }
  return missing + '\0' + contentOf(bak) + '\0' + contentOf(dxf);
}

// Each skeleton line that appendPlainLine takes gives the bytes mergeLine gives.
void comparePlainLines(const std::string& skeletonPath, const std::string& textPath,
                       const MergeContext& context) {
  try {
    UnicodeLineReader skeleton(skeletonPath);
    SegmentTexts texts(textPath);
    AnsiLineWriter sink(fuzz::scratchFolder() + "/plain.bak");
    LineBuffer plain(sink);
    std::u16string_view line;
    std::string merged;
    while (skeleton.next(line)) {
      const std::size_t start = plain.size();
      if (!appendPlainLine(context, line, plain)) continue;
      MergeState state;
      merged.clear();
      mergeLine(state, context, texts, line, merged);
      if (plain.since(start) != merged) fuzz::fail("a plain skeleton line is merged otherwise");
      plain.endLine();
    }
  } catch (const Error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // First byte: version, font, text styles' font file, code page and threads; the rest: skeleton,
  // a 0xFF 0x00 0xFF separator, text file.
  std::uint8_t flags = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::size_t cut = rest.find(std::string_view("\xFF\x00\xFF", 3));
  std::string_view skeletonBytes = rest.substr(0, cut);
  std::string_view textBytes = cut == std::string_view::npos ? "" : rest.substr(cut + 3);
  std::string skeletonPath = fuzz::writeScratch("p-trans2.txt", skeletonBytes);
  std::string textPath = fuzz::writeScratch("p-trans1.txt", textBytes);
  static const CodePage western = CodePage::windows1252();
  static const CodePage gbk = CodePage::open("windows-936");  // values cut by bytes
  const CodePage& ansi = flags & 16 ? gbk : western;
  std::int32_t ver = flags & 1 ? 1027 : 1015;
  // A font name that holds line breaks makes a merged line read back as several.
  std::u16string font = flags & 2 ? (flags & 4 ? u"Sim\r\nS\nun" : u"SimSun") : u"";
  MergeContext context{ver, ansi, font, flags & 8 ? u"simsun.ttc" : u"", nullptr};
  // The re-splitting behind the merge (its own runs of unchanged lines, as bytes) or beside it.
  const IoThreads threads = flags & 32 ? IoThreads::None : IoThreads::Allowed;
  if (inOnePass(skeletonPath, textPath, context, threads) !=
      inTwoPasses(skeletonPath, textPath, context))
    fuzz::fail("one pass and merge followed by re-splitting differ");
  comparePlainLines(skeletonPath, textPath, context);
  return 0;
}
