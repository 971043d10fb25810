/*
 * Re-splits the merge's blocks into the target drawing and passes them on to the intermediate one.
 * The first block is handled inside handOver; later ones go through a single slot guarded by
 * mutex_ to one thread, which handles them in order. The re-splitting state and both writers have
 * no lock: the caller touches them only before the thread starts or after it is joined. finish
 * must follow the last block, as it writes out what the target still buffers.
 */
#include "resplit_behind.h"

#include <string_view>
#include <utility>

namespace lexdraft {

ResplitBehind::ResplitBehind(AnsiLineWriter& intermediate, AnsiLineWriter& target,
                             std::int32_t ver, const CodePage& ansi)
    : intermediate_(intermediate), target_(resplitTargetFor(target, ver, ansi)) {
  target_.wellFormedUtf8 = true;  // every block comes from the merge
}

ResplitBehind::~ResplitBehind() { stopThread(); }

void ResplitBehind::stopThread() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();  // after the block under way, if any
}

void ResplitBehind::handle(std::vector<char>& block, std::size_t size,
                           const std::vector<CopyRun>& copies) {
  const std::string_view lines(block.data(), size);
  std::size_t done = 0;
  for (const CopyRun& run : copies) {
    // Lines between runs take the full path: with a run at offset 40 of 100 units, bytes 0 to 39
    // go here and done becomes 140.
    resplitLines(state_, target_, lines.substr(done, run.offset - done));
    const std::string_view copied = lines.substr(run.offset, run.copy.units);
    // A held group code makes the run's first line its value, so the run cannot be copied.
    if (state_.held1 || state_.held3) {
      resplitLines(state_, target_, copied);
    } else {
      target_.target.appendLines(copied);
      if (run.copy.mtextAfter != ResplitCopy::MText::Unchanged)
        state_.inMText = run.copy.mtextAfter == ResplitCopy::MText::Enters;
    }
    done = run.offset + run.copy.units;
  }
  resplitLines(state_, target_, lines.substr(done));
  // Comes last, because the views above point into the block's storage.
  intermediate_.writeBlock(block, size);
}

void ResplitBehind::handOver(std::vector<char>& block, std::size_t size,
                             std::vector<CopyRun>& copies) {
  // The first block is handled here: a drawing of one block is done before a thread would have
  // started.
  if (!firstHandled_) {
    firstHandled_ = true;
    handle(block, size, copies);
    copies.clear();
    return;
  }
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  changed_.wait(lock, [&] { return !handedWaiting_ || failure_; });
  // failure_ stays set, so later calls throw too.
  if (failure_) std::rethrow_exception(failure_);
  std::swap(handed_, block);
  std::swap(handedCopies_, copies);
  copies.clear();
  handedSize_ = size;
  handedWaiting_ = true;
  lock.unlock();
  changed_.notify_all();
}

void ResplitBehind::run() {
  std::vector<char> working;
  std::vector<CopyRun> workingCopies;
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return handedWaiting_ || stop_; });
    // A waiting block is handled even when stop_ is set.
    if (!handedWaiting_) return;
    std::swap(working, handed_);
    std::swap(workingCopies, handedCopies_);
    const std::size_t size = handedSize_;
    lock.unlock();
    std::exception_ptr failed;
    try {
      handle(working, size, workingCopies);
    } catch (...) {
      // An exception leaving the thread's function would end the program.
      failed = std::current_exception();
    }
    lock.lock();
    // The block stays handed until it is done, so that finish waits for it.
    handedWaiting_ = false;
    if (failed) failure_ = failed;
    changed_.notify_all();
    if (failure_) return;
  }
}

void ResplitBehind::finish() {
  if (thread_.joinable()) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !handedWaiting_ || failure_; });
    }
    stopThread();
    if (failure_) std::rethrow_exception(failure_);
  }
  target_.target.flush();
}

}  // namespace lexdraft
