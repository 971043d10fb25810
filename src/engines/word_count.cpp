#include "engines/word_count.h"

#include "drawing_scanner.h"
#include "engines/unicode_word_rule.h"
#include "foundations/text_escapes.h"
#include "foundations/utf16_search.h"

namespace lexdraft {
namespace {

// Counts each segment's words; writes nothing.
class WordSink {
 public:
  explicit WordSink(bool ignoreWordsWithDigits) : counter_(ignoreWordsWithDigits) {}

  void copyLine(std::string_view) {}
  static constexpr bool kLineRunsOfAnyBytes = true;
  void copyLineRun(std::string_view) {}
  void chunkPlace() {}
  void code(std::u16string_view) {}
  void endValue() {}

  void segment(std::u16string_view text, std::uint64_t, std::u16string_view) {
    if (findUnit(text, 0, u'\\') != text.size()) {
      resolved_.clear();
      appendResolvedEscapes(text, resolved_, MalformedEscapes::KeepAsText);
      text = resolved_;
    }
    counter_.add(text);
    counter_.endText();
  }

  void asciiSegment(std::string_view text, std::uint64_t, std::u16string_view) {
    counter_.addAscii(text);
    counter_.endText();
  }

  std::uint64_t words() const { return counter_.words; }

 private:
  WordCounter counter_;
  std::u16string resolved_;
};

}  // namespace

DrawingWords countDrawingWords(AnsiLineReader& lines, const WordCountTarget& target) {
  WordSink sink(target.ignoreWordsWithDigits);
  ScanOptions options = target.options;
  options.includeCoordinates = false;
  scanning::DrawingScanner<WordSink> scanner(sink, target.ver, target.ansi, options,
                                             target.onTenthSegment);
  scanner.scan(lines);
  return DrawingWords{sink.words(), scanner.segmentCount()};
}

}  // namespace lexdraft
