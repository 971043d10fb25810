// Counting set bits, for the steps that take 64 bytes or units at a time as masks.
#pragma once

#include <bit>
#include <cstdint>

namespace lexdraft {

// The bits set in x. Without the processor's instruction std::popcount is a library call, dearer
// than these few steps.
inline int countBits(std::uint64_t x) {
#if defined(__POPCNT__)
  return std::popcount(x);
#else
  x -= (x >> 1) & 0x5555555555555555;
  x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<int>((x * 0x0101010101010101) >> 56);
#endif
}

}  // namespace lexdraft
