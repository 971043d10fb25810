// Memory for the big buffers of the file streams. Each fresh 4 KB page costs a page fault when
// first touched, and on some virtual machines a fault costs more than filling the page: buffers
// of 2 MB and more ask for 2 MB pages where the system grants them, smaller ones have all their
// pages mapped at once (one system call instead of a fault per page).
#pragma once

#include <cstddef>

namespace lexdraft {

class LargeBuffer {
 public:
  LargeBuffer() = default;
  // Throws std::bad_alloc when the memory cannot be had. The bytes start as zeros.
  explicit LargeBuffer(std::size_t size);
  ~LargeBuffer();
  LargeBuffer(LargeBuffer&& other) noexcept;
  LargeBuffer& operator=(LargeBuffer&& other) noexcept;
  LargeBuffer(const LargeBuffer&) = delete;
  LargeBuffer& operator=(const LargeBuffer&) = delete;

  char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  void* mapping_ = nullptr;
  std::size_t mappingSize_ = 0;
};

}  // namespace lexdraft
