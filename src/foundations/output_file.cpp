/*
 * Writes an output file under a temporary name and renames it over the target at commit. Small
 * writes gather in a buffer; with threading on, a full buffer goes to one background thread while
 * the caller fills a second. At most one block is in flight, so bytes reach the descriptor in the
 * order they were given. A failed background write surfaces as an Error at the caller's next wait
 * for the thread.
 */
#include "foundations/output_file.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

#include "foundations/error.h"
#include "foundations/platform.h"

namespace lexdraft {
namespace {

constexpr std::string_view kSuffix = ".lexdraft-tmp";

// With "/" as separator, target "out/a.dxf" and salt 0x1234ABCD give
// "out/.a.dxf.34abcd.lexdraft-tmp". Staying in the target's folder keeps the final rename within
// one file system.
std::string temporaryNameFor(const std::string& target, std::uint32_t salt) {
  std::size_t slash = target.find_last_of(platform::kPathSeparators);
  std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  char tag[16];
  std::snprintf(tag, sizeof tag, ".%06x", salt & 0xFFFFFF);
  return folder + "." + name + tag + std::string(kSuffix);
}

// Writes all the bytes; 0 or the errno of the failure.
int writeAll(int fd, const char* p, std::size_t left) {
  while (left > 0) {
    long long n = platform::writeSome(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

// One buffer at a time: the thread writes it while the caller fills the other.
struct OutputFile::Writer {
  std::mutex mutex;
  std::condition_variable changed;
  const char* data = nullptr;  // the buffer given to the thread; null once written
  std::size_t size = 0;
  int error = 0;  // errno of the first failed write
  bool stop = false;
  std::thread thread;

  void run(int fd) {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return data != nullptr || stop; });
      // A pending buffer wins over stop: the thread leaves only once nothing is left to write.
      if (!data) return;
      const char* p = data;
      std::size_t n = size;
      lock.unlock();
      // The lock is free during the write so the caller can go on. After a failure later buffers
      // are dropped, yet data is still cleared, or waiting callers would hang.
      int failure = error ? 0 : writeAll(fd, p, n);
      lock.lock();
      if (failure) error = failure;
      data = nullptr;
      changed.notify_all();
    }
  }
};

OutputFile::OutputFile(std::string targetPath, IoThreads threads)
    : target_(std::move(targetPath)), threads_(threads) {
  std::random_device entropy;
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = temporaryNameFor(target_, entropy());
    fd_ = platform::createNewFile(temporary_);
    // Only a name collision is worth another salt; other errors would recur.
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    int err = errno;
    temporary_.clear();
    throw Error(target_, 0, "cannot create the file: " + systemCause(err));
  }
}

OutputFile::~OutputFile() {
  discard();
}

void OutputFile::writeThrough(std::string_view bytes) {
  // Both threads share the descriptor, so the thread's block must land first.
  awaitWriter();
  if (int failure = writeAll(fd_, bytes.data(), bytes.size()))
    throw Error(target_, 0, "cannot write the file: " + systemCause(failure));
}

void OutputFile::writeBeyondBuffer(std::string_view bytes) {
  if (bytes.size() > kBufferSize) {
    flush();
    writeThrough(bytes);
    return;
  }
  makeRoom();
  std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void OutputFile::makeRoom() {
  if (buffer_.size() == 0) {
    buffer_ = LargeBuffer(kBufferSize);
  } else {
    handOver();
  }
}

void OutputFile::writeBlock(std::vector<char>& block, std::size_t size) {
  if (size == 0) return;
  if (threads_ == IoThreads::None) {
    flush();
    writeThrough(std::string_view(block.data(), size));
    return;
  }
  handOver();
  giveToWriter(block.data(), size);
  // Swapping vectors keeps their storage in place, so the thread's pointer stays valid. The caller
  // gets back the block written before, which the wait in giveToWriter has already released.
  std::swap(block, writtenBlock_);
}

void OutputFile::awaitWriter() {
  if (!writer_) return;
  std::unique_lock lock(writer_->mutex);
  writer_->changed.wait(lock, [&] { return writer_->data == nullptr; });
  if (writer_->error)
    throw Error(target_, 0, "cannot write the file: " + systemCause(writer_->error));
}

void OutputFile::giveToWriter(const char* data, std::size_t size) {
  if (!writer_) {
    writer_ = std::make_unique<Writer>();
    writer_->thread = std::thread([writer = writer_.get(), fd = fd_] { writer->run(fd); });
  }
  awaitWriter();
  {
    std::lock_guard lock(writer_->mutex);
    writer_->data = data;
    writer_->size = size;
  }
  writer_->changed.notify_all();
}

void OutputFile::handOver() {
  if (used_ == 0) return;
  if (threads_ == IoThreads::None) {
    flush();
    return;
  }
  if (spare_.size() == 0) spare_ = LargeBuffer(kBufferSize);
  giveToWriter(buffer_.data(), used_);
  // The spare is free here because giveToWriter waited for the previous buffer to be written.
  std::swap(buffer_, spare_);
  used_ = 0;
}

void OutputFile::stopWriter() noexcept {
  if (!writer_) return;
  {
    std::lock_guard lock(writer_->mutex);
    writer_->stop = true;
  }
  writer_->changed.notify_all();
  writer_->thread.join();  // after the buffer it holds, if any
  writer_.reset();
}

void OutputFile::flush() {
  if (used_ > 0) {
    awaitWriter();
    if (int failure = writeAll(fd_, buffer_.data(), used_))
      throw Error(target_, 0, "cannot write the file: " + systemCause(failure));
    used_ = 0;
  }
  awaitWriter();
}

void OutputFile::commit() {
  // The order matters: flush reports late write errors, the thread must end before its descriptor
  // is closed, and the rename comes last. If a step throws, temporary_ is still set and discard
  // removes the file.
  flush();
  stopWriter();
  if (platform::closeFile(fd_) != 0) {
    fd_ = -1;
    throw Error(target_, 0, "cannot write the file: " + systemCause(errno));
  }
  fd_ = -1;
  if (int failure = platform::replaceFile(temporary_, target_))
    throw Error(target_, 0, "cannot replace the file: " + systemCause(failure));
  temporary_.clear();
}

// Does nothing after a successful commit, which leaves fd_ at -1 and temporary_ empty.
void OutputFile::discard() noexcept {
  stopWriter();
  if (fd_ >= 0) {
    platform::closeFile(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    platform::removeFile(temporary_);
    temporary_.clear();
  }
}

bool isTemporaryOutputName(std::string_view fileName) {
  // The strict comparison rejects the bare suffix, which itself starts with a dot.
  return fileName.size() > kSuffix.size() && fileName.front() == '.' &&
         fileName.substr(fileName.size() - kSuffix.size()) == kSuffix;
}

}  // namespace lexdraft
