// Most of a drawing's text is ASCII, which every encoding writes as it is.
#pragma once

#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lexdraft {

// Writes the units from src[0] on as bytes at dst while they are 00 to 7F, and returns how many
// it wrote. Eight units at a time: all eight are stored and those before the first other unit
// kept, so src must hold n units and dst have room for n bytes.
inline std::size_t narrowAsciiRun(const char16_t* src, std::size_t n, char* dst) {
  std::size_t i = 0;
#if defined(__SSE2__)
  while (i + 8 <= n) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(units, units));
    const __m128i isAscii =
        _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(-0x80)), _mm_setzero_si128());
    // Two mask bits a unit.
    const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(isAscii)) & 0xFFFF;
    if (other != 0) return i + static_cast<std::size_t>(std::countr_zero(other)) / 2;
    i += 8;
  }
#endif
  for (; i < n && src[i] < 0x80; ++i) dst[i] = static_cast<char>(src[i]);
  return i;
}

}  // namespace lexdraft
