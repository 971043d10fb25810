// The words of many segments, counted on a second thread: the scanner finds the segments, and
// resolving their escapes and applying the word rule is as much work again. Segments are
// independent (each ends its words), so they are handed over in batches and counted in any order.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engines/unicode_word_rule.h"

namespace lexdraft {

class SegmentWordCounter {
 public:
  // Without secondThread every batch is counted on the calling thread.
  SegmentWordCounter(bool ignoreWordsWithDigits, bool secondThread);
  ~SegmentWordCounter();
  SegmentWordCounter(const SegmentWordCounter&) = delete;
  SegmentWordCounter& operator=(const SegmentWordCounter&) = delete;

  // A segment as written, escapes unresolved.
  void add(std::u16string_view segment);
  // A segment of bytes 01 to 7F without a backslash.
  void addAscii(std::string_view segment);
  // The words of every segment added. Call once, after the last.
  std::uint64_t finish();

 private:
  struct Batch {
    std::u16string units;
    std::vector<std::size_t> unitEnds;
    std::string ascii;
    std::vector<std::size_t> asciiEnds;
    bool full() const;
    void clear();
  };
  static void count(const Batch& batch, WordCounter& counter, std::u16string& resolved);
  void handOver();
  void run();

  const bool secondThread_;
  WordCounter counter_;  // the calling thread's, for a last batch that is not full
  std::u16string resolved_;
  Batch filling_;
  // Shared with the second thread, started with the first full batch.
  std::mutex mutex_;
  std::condition_variable changed_;
  Batch handed_;
  bool handedWaiting_ = false;
  bool stop_ = false;
  WordCounter threadCounter_;
  std::thread thread_;
};

}  // namespace lexdraft
