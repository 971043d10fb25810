// The word count over arbitrary drawings: it never fails where extraction succeeds, and it counts
// exactly the words of the text file extraction writes (a NUL, LF or CR that the text file keeps
// as its "\U+" escape counting as the character itself).
#include "engines/extraction_scanner.h"
#include "engines/unicode_word_rule.h"
#include "engines/word_count.h"
#include "foundations/error.h"
#include "foundations/line_reader.h"
#include "support.h"

using namespace lexdraft;

namespace {

// The words of the text file's segment lines. An escaped backslash is text and starts no escape.
std::uint64_t textFileWords(const std::string& path, bool ignoreWordsWithDigits) {
  UnicodeLineReader reader(path);
  std::u16string_view line;
  std::uint64_t words = 0;
  bool segmentNext = false;
  std::u16string text;
  while (reader.next(line)) {
    segmentNext = !segmentNext;
    if (segmentNext) continue;  // an identifier line
    text.clear();
    for (std::size_t p = 0; p < line.size(); ++p) {
      const std::u16string_view rest = line.substr(p);
      if (rest.starts_with(u"\\\\")) {
        text += u"\\\\";
        ++p;
      } else if (rest.starts_with(u"\\U+0000") || rest.starts_with(u"\\U+000A") ||
                 rest.starts_with(u"\\U+000D")) {
        text += rest[6] == u'0' ? u'\0' : rest[6] == u'A' ? u'\n' : u'\r';
        p += 6;
      } else {
        text += line[p];
      }
    }
    words += countWords(text, ignoreWordsWithDigits);
  }
  return words;
}

bool containsNoCase(std::string_view bytes, std::string_view lowerNeedle) {
  for (std::size_t at = 0; at + lowerNeedle.size() <= bytes.size(); ++at) {
    bool same = true;
    for (std::size_t i = 0; same && i < lowerNeedle.size(); ++i) {
      char c = bytes[at + i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      same = c == lowerNeedle[i];
    }
    if (same) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte chooses the options, the version and whether words with digits count.
  const std::uint8_t flags = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string drawing = fuzz::writeScratch("c.dxf", bytes);
  const ScanOptions options{bool(flags & 1), bool(flags & 2), bool(flags & 4), bool(flags & 8),
                            false};
  const std::int32_t ver = flags & 16 ? 1027 : 1015;
  const bool ignoreWordsWithDigits = flags & 32;
  static const CodePage ansi = CodePage::windows1252();

  std::uint64_t counted = 0;
  {
    AnsiLineReader lines(drawing);
    counted = countDrawingWords(lines, WordCountTarget{ver, ansi, options, ignoreWordsWithDigits,
                                                       nullptr})
                  .words;
  }

  const std::string textPath = fuzz::scratchFolder() + "/c-trans1.txt";
  try {
    UnicodeLineWriter text(textPath);
    UnicodeLineWriter skeleton(fuzz::scratchFolder() + "/c-trans2.txt");
    ScanTarget target{ver, ansi, options, text, skeleton, nullptr};
    AnsiLineReader lines(drawing);
    scanDrawing(lines, target);
    text.commit();
    skeleton.commit();
  } catch (const Error&) {
    return 0;  // a malformed escape: extraction refuses what the count reads as text
  }
  // A backslash from "\U+005C" reads back from the text file as the start of an escape: the pair
  // format cannot tell the two apart.
  if (containsNoCase(bytes, "\\u+005c")) return 0;
  if (counted != textFileWords(textPath, ignoreWordsWithDigits))
    fuzz::fail("the count differs from the words of the extracted text file");
  return 0;
}
