// Searches in UTF-16 text eight units at a time: the standard library looks at one unit per step,
// and text values are searched for their few special characters far more often than they hold one.
#pragma once

#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lexdraft {

// The first place from `from` on that holds `unit`, or text.size().
inline std::size_t findUnit(std::u16string_view text, std::size_t from, char16_t unit) {
  const char16_t* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
  for (; i + 8 <= n; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(v, wanted)))
      return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
  }
#endif
  for (; i < n; ++i)
    if (p[i] == unit) return i;
  return n;
}

namespace detail {

// The first place from `from` on that holds one of "\", "{", "|" and "}", or with kCodeEnd one of
// "\", "{", "}" and ";", or text.size().
template <bool kCodeEnd>
inline std::size_t findMark(std::u16string_view text, std::size_t from) {
  const char16_t* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i backslash = _mm_set1_epi16(u'\\');
  const __m128i semicolon = _mm_set1_epi16(u';');
  const __m128i braceStart = _mm_set1_epi16(u'{');
  const __m128i braceEnd = _mm_set1_epi16(u'}');
  const __m128i two = _mm_set1_epi16(2);
  for (; i + 8 <= n; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i hit = _mm_cmpeq_epi16(v, backslash);
    if constexpr (kCodeEnd) {
      hit = _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi16(v, semicolon),
                                           _mm_or_si128(_mm_cmpeq_epi16(v, braceStart),
                                                        _mm_cmpeq_epi16(v, braceEnd))));
    } else {
      // "{", "|" and "}" follow each other: the unit minus "{" is at most 2, unsigned.
      const __m128i offset = _mm_sub_epi16(v, braceStart);
      hit = _mm_or_si128(hit, _mm_cmpeq_epi16(_mm_subs_epu16(offset, two), _mm_setzero_si128()));
    }
    if (const int mask = _mm_movemask_epi8(hit))
      return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
  }
#endif
  for (; i < n; ++i) {
    const char16_t c = p[i];
    if (c == u'\\' || c == u'{' || c == u'}') return i;
    if (kCodeEnd ? c == u';' : c == u'|') return i;
  }
  return n;
}

}  // namespace detail

// The first place from `from` on that holds one of "\", "{", "|" and "}" (where a formatting run
// may begin), or text.size().
inline std::size_t findFormattingMark(std::u16string_view text, std::size_t from) {
  return detail::findMark<false>(text, from);
}

// The first place from `from` on that holds one of ";", "\", "{" and "}" (where a formatting code
// may end, or a backslash may start one that ends it), or text.size().
inline std::size_t findCodeEndMark(std::u16string_view text, std::size_t from) {
  return detail::findMark<true>(text, from);
}

// The first place from `from` on that holds NUL, LF or CR, or text.size().
inline std::size_t findNulOrLineBreak(std::u16string_view text, std::size_t from) {
  const char16_t* p = text.data();
  const std::size_t n = text.size();
  std::size_t i = from;
#if defined(__SSE2__)
  for (; i + 8 <= n; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i hit = _mm_or_si128(
        _mm_cmpeq_epi16(v, _mm_setzero_si128()),
        _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u'\n')),
                     _mm_cmpeq_epi16(v, _mm_set1_epi16(u'\r'))));
    if (const int mask = _mm_movemask_epi8(hit))
      return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
  }
#endif
  for (; i < n; ++i)
    if (p[i] == u'\0' || p[i] == u'\n' || p[i] == u'\r') return i;
  return n;
}

}  // namespace lexdraft
