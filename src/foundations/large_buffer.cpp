#include "foundations/large_buffer.h"

#include <cstdint>
#include <new>
#include <utility>

#include "foundations/platform.h"

namespace lexdraft {
namespace {

constexpr std::size_t kHugePage = 2u << 20;

}  // namespace

LargeBuffer::LargeBuffer(std::size_t size) : size_(size) {
  if (size == 0) return;
  if (size < kHugePage) {
    // A huge page would count whole in the resident memory, however little of it is used.
    mappingSize_ = size;
    mapping_ = platform::reservePopulatedMemory(mappingSize_);
    if (!mapping_) throw std::bad_alloc();
    data_ = static_cast<char*>(mapping_);
    return;
  }
  // Room to start on a 2 MB boundary, where the system can place a huge page.
  mappingSize_ = size + kHugePage;
  mapping_ = platform::reserveMemory(mappingSize_);
  if (!mapping_) throw std::bad_alloc();
  auto start = reinterpret_cast<std::uintptr_t>(mapping_);
  data_ = reinterpret_cast<char*>((start + kHugePage - 1) & ~(kHugePage - 1));
  platform::preferHugePages(data_, (size + kHugePage - 1) & ~(kHugePage - 1));
}

LargeBuffer::~LargeBuffer() {
  if (mapping_) platform::releaseMemory(mapping_, mappingSize_);
}

LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mappingSize_(std::exchange(other.mappingSize_, 0)) {}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept {
  if (this != &other) {
    if (mapping_) platform::releaseMemory(mapping_, mappingSize_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapping_ = std::exchange(other.mapping_, nullptr);
    mappingSize_ = std::exchange(other.mappingSize_, 0);
  }
  return *this;
}

}  // namespace lexdraft
