#include "engines/word_count.h"

#include "drawing_scanner.h"
#include "segment_word_counter.h"

namespace lexdraft {
namespace {

// Counts each segment's words (on a second thread when asked to); writes nothing.
class WordSink {
 public:
  WordSink(bool ignoreWordsWithDigits, bool secondThread)
      : counter_(ignoreWordsWithDigits, secondThread) {}

  void copyLine(std::string_view) {}
  static constexpr bool kLineRunsOfAnyBytes = true;
  void copyLineRun(std::string_view) {}
  void chunkPlace() {}
  void code(std::u16string_view) {}
  void endValue() {}

  void segment(std::u16string_view text, std::uint64_t, std::u16string_view) {
    counter_.add(text);
  }
  void asciiSegment(std::string_view text, std::uint64_t, std::u16string_view) {
    counter_.addAscii(text);
  }

  std::uint64_t finish() { return counter_.finish(); }

 private:
  SegmentWordCounter counter_;
};

}  // namespace

DrawingWords countDrawingWords(AnsiLineReader& lines, const WordCountTarget& target) {
  WordSink sink(target.ignoreWordsWithDigits, target.secondThread);
  ScanOptions options = target.options;
  options.includeCoordinates = false;
  scanning::DrawingScanner<WordSink> scanner(sink, target.ver, target.ansi, options,
                                             target.onTenthSegment);
  scanner.scan(lines);
  const std::uint64_t words = sink.finish();
  return DrawingWords{words, scanner.segmentCount()};
}

}  // namespace lexdraft
