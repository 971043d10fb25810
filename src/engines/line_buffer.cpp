/*
 * Doubles the buffer, or more if needed; after a flush, restores its capacity and starts from
 * empty.
 */
#include "line_buffer.h"

#include <algorithm>

namespace lexdraft {

void LineBuffer::grow(std::size_t n) {
  data_.resize(std::max(2 * data_.size(), end_ + n));
}

void LineBuffer::flush() {
  if (beforeFlush_) beforeFlush_();
  handOver_(data_, end_);
  if (data_.size() < kCapacity) data_.resize(kCapacity);
  end_ = 0;
}

}  // namespace lexdraft
