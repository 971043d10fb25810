// A large file's lines looked at where the system's cache holds them: reading copies every byte
// once more, which for the skeleton of a rebuild cost a fifth of all its work. The window moves
// down the file; the unfinished line at its end begins the next one. Drawings are read: there the
// copy runs on the read-ahead thread, off the critical path, and through a view the scanning
// thread would wait for the pages itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "foundations/platform.h"

namespace lexdraft {

class FileWindow {
 public:
  // Bytes readable after the usable ones, so that callers may look at 64 bytes at once.
  static constexpr std::size_t kSlack = 64;

  FileWindow() = default;
  ~FileWindow() { release(); }
  FileWindow(const FileWindow&) = delete;
  FileWindow& operator=(const FileWindow&) = delete;

  // Views the file from `from` on (the view starts a little before it), with at least `wanted`
  // usable bytes from `from`. False, keeping the view before, when that would reach the last
  // bytes of a file of `fileSize` bytes (which the caller reads) or the system gives no view.
  bool moveTo(std::FILE* file, std::uint64_t fileSize, std::uint64_t from, std::size_t wanted);
  bool active() const { return view_.data != nullptr; }
  // Where the view starts in the file, its bytes, and how many of them are usable.
  std::uint64_t start() const { return start_; }
  const char* data() const { return view_.data; }
  std::size_t usable() const { return view_.size - kSlack; }
  void release();

 private:
  platform::FileView view_;
  std::uint64_t start_ = 0;
};

}  // namespace lexdraft
