// The words of many segments, counted on a second thread: the scanner finds the text values, and
// cutting them into segments, resolving their escapes and applying the word rule is as much work
// again. Segments are independent (each ends its words), so they are handed over in batches and
// counted in any order, and by either thread: while the second is behind, the calling thread
// counts the next batch itself.
#pragma once

#include <atomic>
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

  // A segment of bytes 01 to 7F without a backslash.
  void addAscii(std::string_view segment);
  // A whole decoded value, cut into formatting runs here: its Text pieces are its segments.
  void addValue(std::u16string_view value);
  // Segments cut from the values added and counted so far; any thread may ask.
  std::uint64_t valueSegmentsCounted() const { return valueSegments_.load(std::memory_order_relaxed); }
  // The words of every segment added. Call once, after the last.
  std::uint64_t finish();

 private:
  struct Batch {
    std::string ascii;
    std::vector<std::size_t> asciiEnds;
    std::u16string values;
    std::vector<std::size_t> valueEnds;
    bool full() const;
    void clear();
  };
  // Working buffers of the thread that counts a batch.
  struct Scratch {
    std::u16string resolved;
  };
  void count(const Batch& batch, WordCounter& counter, Scratch& scratch);
  void handOver();
  void run();

  const bool secondThread_;
  WordCounter counter_;  // the calling thread's
  Scratch scratch_;
  Batch filling_;
  std::atomic<std::uint64_t> valueSegments_{0};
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
