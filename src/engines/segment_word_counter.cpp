/*
 * Gathers segments and values into a batch on the calling thread and, where a second thread is
 * allowed, swaps each full batch into a one-place slot for that thread to take. The mutex guards
 * the slot and its flags but is not held while counting, because each thread counts its own batch
 * with its own counter and scratch buffer. The two counters are summed in finish(), after the
 * join.
 */
#include "segment_word_counter.h"

#include "formatting_runs_walk.h"

#include "foundations/text_escapes.h"
#include "foundations/utf16_search.h"

namespace lexdraft {
namespace {

constexpr std::size_t kBatchUnits = 128 << 10;

// When there are escapes, text ends up viewing resolved, so that buffer must stay untouched until
// add() returns.
void countSegment(std::u16string_view text, WordCounter& counter, std::u16string& resolved) {
  if (findUnit(text, 0, u'\\') != text.size()) {
    resolved.clear();
    appendResolvedEscapes(text, resolved, MalformedEscapes::KeepAsText);
    text = resolved;
  }
  counter.add(text);
  counter.endText();
}

}  // namespace

// Measured in UTF-16 units: two ASCII bytes weigh as one, so 262144 ASCII bytes alone fill a
// batch, as do 131072 units of values.
bool SegmentWordCounter::Batch::full() const {
  return ascii.size() / 2 + values.size() >= kBatchUnits;
}

void SegmentWordCounter::Batch::clear() {
  ascii.clear();
  asciiEnds.clear();
  values.clear();
  valueEnds.clear();
}

SegmentWordCounter::SegmentWordCounter(bool ignoreWordsWithDigits, bool secondThread)
    : secondThread_(secondThread),
      counter_(ignoreWordsWithDigits),
      threadCounter_(ignoreWordsWithDigits) {}

SegmentWordCounter::~SegmentWordCounter() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void SegmentWordCounter::addAscii(std::string_view segment) {
  filling_.ascii.append(segment);
  filling_.asciiEnds.push_back(filling_.ascii.size());
  if (filling_.full()) handOver();
}

void SegmentWordCounter::addValue(std::u16string_view value) {
  filling_.values.append(value);
  filling_.valueEnds.push_back(filling_.values.size());
  if (filling_.full()) handOver();
}

// The end lists hold running totals: segments "ab" and "cde" give ends 2 and 5, so the second is
// cut as substr(2, 3).
void SegmentWordCounter::count(const Batch& batch, WordCounter& counter, Scratch& scratch) {
  std::size_t start = 0;
  std::uint64_t segments = 0;
  for (std::size_t end : batch.valueEnds) {
    // The Text pieces of splitFormattingRuns, as the walk finds them.
    formatting_runs::walkFormattingRuns(
        std::u16string_view(batch.values).substr(start, end - start),
        [&](PieceKind kind, std::u16string_view text) {
          if (kind == PieceKind::Text && !text.empty()) {
            countSegment(text, counter, scratch.resolved);
            ++segments;
          }
          return true;
        });
    start = end;
  }
  valueSegments_.fetch_add(segments, std::memory_order_relaxed);
  start = 0;
  for (std::size_t end : batch.asciiEnds) {
    counter.addAscii(std::string_view(batch.ascii).substr(start, end - start));
    counter.endText();
    start = end;
  }
}

void SegmentWordCounter::handOver() {
  if (!secondThread_) {
    count(filling_, counter_, scratch_);
    filling_.clear();
    return;
  }
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  if (handedWaiting_) {
    // The second thread is behind: this one counts the batch rather than wait for it.
    lock.unlock();
    count(filling_, counter_, scratch_);
    filling_.clear();
    return;
  }
  // With no batch waiting, handed_ is empty, so the swap gives this thread an empty batch to fill.
  std::swap(handed_, filling_);
  handedWaiting_ = true;
  lock.unlock();
  changed_.notify_all();
  filling_.clear();
}

void SegmentWordCounter::run() {
  Scratch scratch;
  Batch working;
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return handedWaiting_ || stop_; });
    // Without a batch, the wait ends only on stop_; one still waiting at the stop is counted
    // before the next round returns.
    if (!handedWaiting_) return;
    std::swap(working, handed_);
    handedWaiting_ = false;
    lock.unlock();
    changed_.notify_all();
    count(working, threadCounter_, scratch);
    working.clear();
    lock.lock();
  }
}

std::uint64_t SegmentWordCounter::finish() {
  count(filling_, counter_, scratch_);
  filling_.clear();
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    // The join makes threadCounter_ readable without the lock, and leaves the destructor nothing
    // to stop.
    thread_.join();
  }
  return counter_.words + threadCounter_.words;
}

}  // namespace lexdraft
