// The translation file pair written on a second thread, behind the scanner: cutting the values into
// segments and widening the skeleton to UTF-16 is as much work again as finding the values. The
// scanner's calls are recorded in batches and played back on the second thread in the order
// made, onto the sink that writes the pair; so the pair is the same byte for byte.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engines/extraction_scanner.h"
#include "foundations/line_reader.h"
#include "pair_sink.h"

namespace lexdraft::scanning {

class PairHandOff {
 public:
  // The reader gives the line number of errors found behind it.
  PairHandOff(const AnsiLineReader& lines, ScanTarget& target);
  // Stops the second thread, dropping what it was not yet given: the scan failed.
  ~PairHandOff();
  PairHandOff(const PairHandOff&) = delete;
  PairHandOff& operator=(const PairHandOff&) = delete;

  void copyLine(std::string_view line) { record(Op::Line, line); }
  static constexpr bool kLineRunsOfAnyBytes = PairSink::kLineRunsOfAnyBytes;
  void copyLineRun(std::string_view lines);
  void chunkPlace() { record(Op::ChunkPlace, {}); }
  void endValue() { record(Op::EndValue, {}); }
  // Segments are numbered behind, in the order they are written: the number given is not used.
  void asciiSegment(std::string_view text, std::uint64_t, std::u16string_view coordinates);
  void wholeValue(std::u16string_view decoded, std::size_t firstSegment,
                  std::u16string_view coordinates);

  // Waits until every call is played back; throws the first failure behind.
  void finish();

 private:
  enum class Op : char { Line, Run, ChunkPlace, EndValue, AsciiSegment, Value };
  // Recorded calls. Writing into room already had costs less than appending to a string: most
  // records are a short line.
  struct Batch {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t capacity = 0;
    char* room(std::size_t count) {
      if (size + count > capacity) grow(size + count);
      return bytes.get() + size;
    }
    void grow(std::size_t least);
    std::string_view recorded() const { return {bytes.get(), size}; }
  };

  void record(Op op, std::string_view bytes);
  void recordSegment(Op op, std::string_view bytes, std::u16string_view coordinates,
                     std::size_t firstSegment = 0);
  void handOver();
  [[noreturn]] void throwFailure(std::exception_ptr failure);
  void showProgress();
  void run();
  void playBack(std::string_view batch);

  const AnsiLineReader& lines_;  // read on the scanning thread only
  const std::string drawingPath_;
  const std::function<void()> onTenthSegment_;
  std::uint64_t tenthsShown_ = 0;
  Batch filling_;

  // Shared with the second thread, started with the first full batch.
  std::mutex mutex_;
  std::condition_variable changed_;
  Batch handed_;
  bool handedWaiting_ = false;
  bool busy_ = false;  // the second thread is playing a batch back
  bool stop_ = false;
  std::exception_ptr failure_;
  // Segments numbered so far, by whichever thread plays back: the progress dots follow it.
  std::atomic<std::uint64_t> numbered_{0};
  std::thread thread_;

  // Used by whichever thread plays back, one at a time: the second, or the scanning thread at the
  // end.
  PairSink sink_;
};

}  // namespace lexdraft::scanning
