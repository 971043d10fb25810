// An output file written beside its target under a temporary name and renamed over the target only
// when complete, so a failed or interrupted run never leaves a half-written result. Dropped without
// commit(), it removes its temporary file.
//
// Once a file outgrows its buffer, full buffers are written by a thread of its own while the
// caller fills the next one: the kernel's copying then costs the caller nothing.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundations/io_threads.h"
#include "foundations/large_buffer.h"

namespace lexdraft {

class OutputFile {
 public:
  // Creates the temporary file in the target's folder; throws lexdraft::Error naming the target.
  // With IoThreads::None every full buffer is written on the calling thread.
  explicit OutputFile(std::string targetPath, IoThreads threads = IoThreads::Allowed);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Bytes are gathered in a buffer of this size and written a buffer at a time. Larger buffers
  // gain nothing measurable and would take the memory of every stream twice (see writer thread).
  static constexpr std::size_t kBufferSize = 1 << 20;

  void write(std::string_view bytes) {
    if (bytes.size() <= buffer_.size() - used_) {
      if (!bytes.empty()) std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
    } else {
      writeBeyondBuffer(bytes);
    }
  }
  // Room for n bytes (at most kBufferSize) to be filled in place, so that converting writers need
  // no buffer of their own; advance(k) then keeps the first k of them.
  char* reserve(std::size_t n) {
    if (n > buffer_.size() - used_) makeRoom();
    return buffer_.data() + used_;
  }
  void advance(std::size_t n) { used_ += n; }
  // Writes the first size bytes of block without copying them, after everything written before:
  // the writer thread takes the block and leaves in its place the storage of the one it wrote
  // before (of any size, empty the first time). For callers that gather large blocks themselves.
  void writeBlock(std::vector<char>& block, std::size_t size);
  // Writes everything so far to the file before returning.
  void flush();
  // Flushes, closes and renames the temporary file over the target.
  void commit();
  // Removes the temporary file (also done by the destructor when not committed).
  void discard() noexcept;

  const std::string& targetPath() const { return target_; }
  const std::string& temporaryPath() const { return temporary_; }

 private:
  struct Writer;

  void writeBeyondBuffer(std::string_view bytes);
  // Takes the buffer when the file has none yet, else hands it over.
  void makeRoom();
  // Gives the full buffer to the writer thread (started on first use) and takes the other one.
  void handOver();
  // Waits for the writer thread (started on first use) to be free and gives it the bytes.
  void giveToWriter(const char* data, std::size_t size);
  // Waits until the writer thread has written what it was given; throws its failure.
  void awaitWriter();
  void stopWriter() noexcept;
  void writeThrough(std::string_view bytes);

  std::string target_;
  std::string temporary_;
  IoThreads threads_;
  int fd_ = -1;
  // Taken at the first write: a file written in blocks only never needs it.
  LargeBuffer buffer_;
  std::size_t used_ = 0;
  LargeBuffer spare_;  // the buffer the writer thread works on
  std::vector<char> writtenBlock_;  // the block the writer thread works on
  std::unique_ptr<Writer> writer_;
};

// Temporary files of OutputFile are named "." + target name + ".XXXXXX.lexdraft-tmp".
bool isTemporaryOutputName(std::string_view fileName);

}  // namespace lexdraft
