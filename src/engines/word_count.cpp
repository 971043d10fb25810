#include "engines/word_count.h"

#include "drawing_scanner.h"
#include "segment_word_counter.h"

namespace lexdraft {
namespace {

// Counts each segment's words (on a second thread when asked to); writes nothing. It cuts values
// itself, so that the cutting runs on the counting thread too: the segments the scanner hands it
// are the plain ASCII ones, and the progress dots follow both.
class WordSink {
 public:
  WordSink(bool ignoreWordsWithDigits, bool secondThread, std::function<void()> onTenthSegment)
      : counter_(ignoreWordsWithDigits, secondThread), onTenthSegment_(std::move(onTenthSegment)) {}

  void copyLine(std::string_view) {}
  static constexpr bool kLineRunsOfAnyBytes = true;
  void copyLineRun(std::string_view) {}
  void chunkPlace() {}
  void endValue() {}

  void asciiSegment(std::string_view text, std::uint64_t, std::u16string_view) {
    counter_.addAscii(text);
    ++scannedSegments_;
    showProgress();
  }
  void value(std::u16string_view decoded) {
    counter_.addValue(decoded);
    showProgress();
  }

  DrawingWords finish() {
    const std::uint64_t words = counter_.finish();
    showProgress();
    return DrawingWords{words, segments()};
  }

 private:
  std::uint64_t segments() const { return scannedSegments_ + counter_.valueSegmentsCounted(); }
  // A dot after every tenth segment counted, shown from the scanning thread.
  void showProgress() {
    if (!onTenthSegment_) return;
    for (const std::uint64_t tenths = segments() / 10; tenthsShown_ < tenths; ++tenthsShown_)
      onTenthSegment_();
  }

  SegmentWordCounter counter_;
  const std::function<void()> onTenthSegment_;
  std::uint64_t scannedSegments_ = 0;
  std::uint64_t tenthsShown_ = 0;
};

}  // namespace

DrawingWords countDrawingWords(AnsiLineReader& lines, const WordCountTarget& target) {
  WordSink sink(target.ignoreWordsWithDigits, target.secondThread, target.onTenthSegment);
  ScanOptions options = target.options;
  options.includeCoordinates = false;
  scanning::DrawingScanner<WordSink> scanner(sink, target.ver, target.ansi, options, nullptr);
  scanner.scan(lines);
  return sink.finish();
}

}  // namespace lexdraft
