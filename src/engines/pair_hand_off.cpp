#include "pair_hand_off.h"

#include <algorithm>
#include <cstring>

#include "formatting_runs_walk.h"
#include "foundations/error.h"

namespace lexdraft::scanning {
namespace {

// A batch is handed over once it holds this many bytes. Runs of lines are cut to this size, so
// that only a single longer value makes a batch longer.
constexpr std::size_t kBatchBytes = 512 << 10;

// A record: its operation in the low byte of a 64-bit word and the size of what follows above
// it; for segments, the line number, the coordinates' units, where a value's first segment
// starts, the coordinates and the text; then a byte of padding when the size is odd. Every record
// starts at an even offset, so that the UTF-16 in it is read in place.
constexpr std::size_t kWord = sizeof(std::uint64_t);
constexpr std::size_t kSegmentFields = 3 * kWord;

void putWord(char* at, std::uint64_t word) {
  std::memcpy(at, &word, kWord);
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

void PairHandOff::Batch::grow(std::size_t least) {
  const std::size_t wanted = std::max({least, 2 * capacity, kBatchBytes + kBatchBytes / 8});
  auto larger = std::make_unique_for_overwrite<char[]>(wanted);
  if (size) std::memcpy(larger.get(), bytes.get(), size);
  bytes = std::move(larger);
  capacity = wanted;
}

PairHandOff::PairHandOff(const AnsiLineReader& lines, ScanTarget& target)
    : lines_(lines),
      drawingPath_(lines.path()),
      onTenthSegment_(target.onTenthSegment),
      sink_(target) {}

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

void PairHandOff::wholeValue(std::u16string_view decoded, std::size_t firstSegment,
                             std::u16string_view coordinates) {
  recordSegment(Op::Value, bytesOf(decoded), coordinates, firstSegment);
}

void PairHandOff::record(Op op, std::string_view bytes) {
  char* at = filling_.room(kWord + bytes.size() + 1);
  putWord(at, bytes.size() << 8 | static_cast<std::uint8_t>(op));
  if (!bytes.empty()) std::memcpy(at + kWord, bytes.data(), bytes.size());
  filling_.size += kWord + bytes.size() + (bytes.size() & 1);
  if (filling_.size >= kBatchBytes) handOver();
}

void PairHandOff::recordSegment(Op op, std::string_view text, std::u16string_view coordinates,
                                std::size_t firstSegment) {
  const std::string_view coordinateBytes = bytesOf(coordinates);
  const std::size_t size = kSegmentFields + coordinateBytes.size() + text.size();
  char* at = filling_.room(kWord + size + 1);
  putWord(at, size << 8 | static_cast<std::uint8_t>(op));
  putWord(at + kWord, lines_.lineNumber());
  putWord(at + 2 * kWord, coordinates.size());
  putWord(at + 3 * kWord, firstSegment);
  at += kWord + kSegmentFields;
  if (!coordinateBytes.empty()) std::memcpy(at, coordinateBytes.data(), coordinateBytes.size());
  if (!text.empty()) std::memcpy(at + coordinateBytes.size(), text.data(), text.size());
  filling_.size += kWord + size + (size & 1);
  if (filling_.size >= kBatchBytes) handOver();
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
  filling_.size = 0;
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
    playBack(filling_.recorded());
  } catch (...) {
    throwFailure(std::current_exception());
  }
  filling_.size = 0;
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
  Batch working;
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
      playBack(working.recorded());
    } catch (...) {
      failure = std::current_exception();
    }
    working.size = 0;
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
        const std::size_t firstSegment = wordAt(bytes + 2 * kWord);
        const std::u16string_view coordinates = unitsAt(bytes + kSegmentFields, 2 * coordinateUnits);
        const char* text = bytes + kSegmentFields + 2 * coordinateUnits;
        const std::size_t textBytes = size - kSegmentFields - 2 * coordinateUnits;
        try {
          if (op == Op::AsciiSegment) {
            sink_.asciiSegment({text, textBytes}, ++numbered, coordinates);
          } else {
            // The scanner found where the first segment starts: all before it is one code.
            const std::u16string_view value = unitsAt(text, textBytes);
            if (firstSegment > 0) sink_.code(value.substr(0, firstSegment));
            formatting_runs::walkCodesAndSegments(
                value.substr(firstSegment), [&](std::u16string_view code) { sink_.code(code); },
                [&](std::u16string_view segment) {
                  sink_.segment(segment, ++numbered, coordinates);
                });
          }
        } catch (const Error& e) {
          if (!e.file().empty()) throw;
          throw Error(drawingPath_, lineNumber, e.cause());
        }
        break;
      }
    }
  }
}

}  // namespace lexdraft::scanning
