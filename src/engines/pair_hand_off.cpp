#include "pair_hand_off.h"

#include <cstring>

#include "formatting_runs_walk.h"
#include "foundations/error.h"

namespace lexdraft::scanning {
namespace {

// A batch is handed over once it holds this many bytes. Runs of lines are cut to this size, so
// that only a single longer value makes a batch longer.
constexpr std::size_t kBatchBytes = 256 << 10;

// A record: its operation in the low byte of a 64-bit word and the size of what follows above
// it; for segments, the line number, the coordinates' units, the coordinates and the text; then
// a byte of padding when the size is odd. Every record starts at an even offset, so that the
// UTF-16 in it is read in place.
constexpr std::size_t kWord = sizeof(std::uint64_t);
constexpr std::size_t kSegmentFields = 2 * kWord;

void appendWord(std::string& batch, std::uint64_t word) {
  batch.append(reinterpret_cast<const char*>(&word), kWord);
}

std::uint64_t wordAt(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, kWord);
  return word;
}

std::string_view bytesOf(std::u16string_view units) {
  return {reinterpret_cast<const char*>(units.data()), units.size() * 2};
}

std::u16string_view unitsAt(const char* at, std::size_t bytes) {
  return {reinterpret_cast<const char16_t*>(at), bytes / 2};
}

}  // namespace

PairHandOff::PairHandOff(const AnsiLineReader& lines, ScanTarget& target)
    : lines_(lines), onTenthSegment_(target.onTenthSegment), sink_(target) {
  filling_.reserve(kBatchBytes + kBatchBytes / 8);
}

PairHandOff::~PairHandOff() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void PairHandOff::copyLineRun(std::string_view lines) {
  while (lines.size() > kBatchBytes) {
    record(Op::Run, lines.substr(0, kBatchBytes));
    lines.remove_prefix(kBatchBytes);
  }
  record(Op::Run, lines);
}

void PairHandOff::asciiSegment(std::string_view text, std::uint64_t,
                               std::u16string_view coordinates) {
  recordSegment(Op::AsciiSegment, text, coordinates);
}

void PairHandOff::wholeValue(std::u16string_view decoded, std::u16string_view coordinates) {
  recordSegment(Op::Value, bytesOf(decoded), coordinates);
}

void PairHandOff::record(Op op, std::string_view bytes) {
  appendWord(filling_, bytes.size() << 8 | static_cast<std::uint8_t>(op));
  filling_.append(bytes);
  if (bytes.size() & 1) filling_.push_back('\0');
  if (filling_.size() >= kBatchBytes) handOver();
}

void PairHandOff::recordSegment(Op op, std::string_view text, std::u16string_view coordinates) {
  const std::size_t size = kSegmentFields + 2 * coordinates.size() + text.size();
  appendWord(filling_, size << 8 | static_cast<std::uint8_t>(op));
  appendWord(filling_, lines_.lineNumber());
  appendWord(filling_, coordinates.size());
  filling_.append(bytesOf(coordinates));
  filling_.append(text);
  if (size & 1) filling_.push_back('\0');
  if (filling_.size() >= kBatchBytes) handOver();
}

void PairHandOff::handOver() {
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  changed_.wait(lock, [&] { return !handedWaiting_ || failure_; });
  if (failure_) {
    lock.unlock();
    throwFailure(failure_);
  }
  std::swap(handed_, filling_);
  handedWaiting_ = true;
  lock.unlock();
  changed_.notify_all();
  filling_.clear();
  showProgress();
}

void PairHandOff::finish() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return (!handedWaiting_ && !busy_) || failure_; });
    if (failure_) {
      lock.unlock();
      throwFailure(failure_);
    }
  }
  // The second thread is idle: the last batch is played back here rather than handed to it.
  try {
    playBack(filling_);
  } catch (...) {
    throwFailure(std::current_exception());
  }
  filling_.clear();
  showProgress();
}

void PairHandOff::throwFailure(std::exception_ptr failure) {
  // The dots stop where they would have stopped without the second thread.
  showProgress();
  std::rethrow_exception(failure);
}

void PairHandOff::showProgress() {
  if (!onTenthSegment_) return;
  for (const std::uint64_t tenths = numbered_.load(std::memory_order_relaxed) / 10;
       tenthsShown_ < tenths; ++tenthsShown_)
    onTenthSegment_();
}

void PairHandOff::run() {
  std::string working;
  working.reserve(kBatchBytes + kBatchBytes / 8);
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return handedWaiting_ || stop_; });
    if (stop_) return;
    std::swap(working, handed_);
    handedWaiting_ = false;
    busy_ = true;
    lock.unlock();
    changed_.notify_all();
    std::exception_ptr failure;
    try {
      playBack(working);
    } catch (...) {
      failure = std::current_exception();
    }
    working.clear();
    lock.lock();
    busy_ = false;
    failure_ = failure;
    changed_.notify_all();
    if (failure) return;
  }
}

void PairHandOff::playBack(std::string_view batch) {
  // Only the thread playing back numbers segments; others only read the count.
  std::uint64_t numbered = numbered_.load(std::memory_order_relaxed);
  struct Publish {
    std::atomic<std::uint64_t>& count;
    const std::uint64_t& numbered;
    ~Publish() { count.store(numbered, std::memory_order_relaxed); }
  } publish{numbered_, numbered};
  std::size_t at = 0;
  while (at < batch.size()) {
    const std::uint64_t head = wordAt(batch.data() + at);
    const auto op = static_cast<Op>(head & 0xFF);
    const std::size_t size = head >> 8;
    const char* bytes = batch.data() + at + kWord;
    at += kWord + size + (size & 1);
    switch (op) {
      case Op::Line:
        sink_.copyLine({bytes, size});
        break;
      case Op::Run:
        sink_.copyLineRun({bytes, size});
        break;
      case Op::ChunkPlace:
        sink_.chunkPlace();
        break;
      case Op::EndValue:
        sink_.endValue();
        break;
      case Op::AsciiSegment:
      case Op::Value: {
        const std::uint64_t lineNumber = wordAt(bytes);
        const std::size_t coordinateUnits = wordAt(bytes + kWord);
        const std::u16string_view coordinates = unitsAt(bytes + kSegmentFields, 2 * coordinateUnits);
        const char* text = bytes + kSegmentFields + 2 * coordinateUnits;
        const std::size_t textBytes = size - kSegmentFields - 2 * coordinateUnits;
        try {
          if (op == Op::AsciiSegment) {
            sink_.asciiSegment({text, textBytes}, ++numbered, coordinates);
          } else {
            formatting_runs::walkCodesAndSegments(
                unitsAt(text, textBytes), [&](std::u16string_view code) { sink_.code(code); },
                [&](std::u16string_view segment) {
                  sink_.segment(segment, ++numbered, coordinates);
                });
          }
        } catch (const Error& e) {
          if (!e.file().empty()) throw;
          throw Error(lines_.path(), lineNumber, e.cause());
        }
        break;
      }
    }
  }
}

}  // namespace lexdraft::scanning
