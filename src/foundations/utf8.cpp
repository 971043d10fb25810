#include "foundations/utf8.h"

#include "ascii_run.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lexdraft {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Length of the well-formed sequence at the start of s, 0 for a maximal invalid subpart whose
// length is returned through invalidLength (Unicode's "maximal subpart" practice).
std::size_t decodeOne(const unsigned char* s, std::size_t n, char32_t& cp, std::size_t& invalid) {
  unsigned char b0 = s[0];
  invalid = 1;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t need;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t i = 1; i <= need; ++i) {
    if (i >= n) return 0;
    unsigned char b = s[i];
    if (b < lo || b > hi) return 0;
    lo = 0x80;
    hi = 0xBF;
    cp = (cp << 6) | (b & 0x3F);
    invalid = i + 1;
  }
  return need + 1;
}

// 2 or 3 when s starts a two- or three-byte character whose lead byte allows any continuation
// byte (the most of them, checked inline); 0 for every other case, left to decodeOne.
std::size_t commonSequenceLength(const unsigned char* s, std::size_t n) {
  const unsigned char lead = s[0];
  if (lead >= 0xC2 && lead <= 0xDF && n >= 2 && (s[1] & 0xC0) == 0x80) return 2;
  if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && n >= 3 && (s[1] & 0xC0) == 0x80 &&
      (s[2] & 0xC0) == 0x80)
    return 3;
  return 0;
}

#if defined(__SSE2__)
// Which 16-bit lanes of v hold a character of two bytes (U+0080 to U+07FF), two mask bits each.
inline int twoByteLanes(__m128i v) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i fromEighty = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_set1_epi16(0x80), v), zero);
  const __m128i upToSevenFF = _mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(0x7FF)), zero);
  return _mm_movemask_epi8(_mm_and_si128(fromEighty, upToSevenFF));
}

// The two bytes of each lane's character, lead byte first.
inline __m128i twoByteSequences(__m128i v) {
  const __m128i lead = _mm_or_si128(_mm_srli_epi16(v, 6), _mm_set1_epi16(0xC0));
  const __m128i trail = _mm_or_si128(_mm_and_si128(v, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
  return _mm_or_si128(lead, _mm_slli_epi16(trail, 8));
}
#endif

// Encodes the leading units of src that are characters of two bytes, eight or four at a time
// (the letters of Greek, Cyrillic, Hebrew and Arabic words); returns how many, a multiple of four.
inline std::size_t encodeTwoByteRun([[maybe_unused]] const char16_t* src,
                                    [[maybe_unused]] std::size_t n, [[maybe_unused]] char* dst) {
  std::size_t done = 0;
#if defined(__SSE2__)
  for (; done + 8 <= n; done += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + done));
    if (twoByteLanes(v) != 0xFFFF) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * done), twoByteSequences(v));
  }
  if (done + 4 <= n) {
    const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + done));
    if ((twoByteLanes(v) & 0xFF) == 0xFF) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 2 * done), twoByteSequences(v));
      done += 4;
    }
  }
#endif
  return done;
}

}  // namespace

std::size_t decodeUtf8Into(std::string_view bytes, char16_t* const first, bool* wellFormedOut) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  char16_t* dst = first;
  std::size_t i = 0;
  bool wellFormed = true;
  while (i < n) {
    // ASCII runs are the common case in drawings: sixteen bytes at a time, then one by one.
#if defined(__SSE2__)
    // All sixteen are widened, but only the ASCII ones before the first other byte are kept:
    // the output never runs ahead of the input, so there is room.
    while (i + 16 <= n) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8),
                       _mm_unpackhi_epi8(v, _mm_setzero_si128()));
      const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
      const std::size_t ascii = high == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(high));
      dst += ascii;
      i += ascii;
      if (high != 0) break;
    }
#endif
    while (i < n && s[i] < 0x80) *dst++ = static_cast<char16_t>(s[i++]);
    if (i >= n) break;
    // Words of Cyrillic, Greek or CJK text are runs of such sequences: stay here for the run
    // rather than going back to the ASCII step for every character.
    if (std::size_t common = commonSequenceLength(s + i, n - i)) {
      do {
        *dst++ = common == 2 ? static_cast<char16_t>((s[i] & 0x1F) << 6 | (s[i + 1] & 0x3F))
                             : static_cast<char16_t>((s[i] & 0x0F) << 12 |
                                                     (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F));
        i += common;
      } while (i < n && s[i] >= 0x80 && (common = commonSequenceLength(s + i, n - i)) != 0);
      continue;
    }
    char32_t cp;
    std::size_t invalid;
    std::size_t len = decodeOne(s + i, n - i, cp, invalid);
    if (len == 0) {
      *dst++ = kReplacement;
      i += invalid;
      wellFormed = false;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *dst++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *dst++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *dst++ = static_cast<char16_t>(cp);
    }
    i += len;
  }
  if (wellFormedOut) *wellFormedOut = wellFormed;
  return static_cast<std::size_t>(dst - first);
}

std::u16string_view decodeUtf8Reusing(std::string_view bytes, std::u16string& room,
                                      bool* wellFormed) {
  if (room.size() < bytes.size()) room.resize(std::max(bytes.size(), 2 * room.size()));
  return std::u16string_view(room.data(), decodeUtf8Into(bytes, room.data(), wellFormed));
}

bool appendDecodedUtf8(std::string_view bytes, std::u16string& out) {
  // No more code units than bytes: write in place, then cut to what was written.
  const std::size_t start = out.size();
  out.resize(start + bytes.size());
  bool wellFormed = true;
  out.resize(start + decodeUtf8Into(bytes, out.data() + start, &wellFormed));
  return wellFormed;
}

std::size_t encodeUtf8Into(std::u16string_view text, char* const first) {
  const std::size_t n = text.size();
  char* dst = first;
  auto put = [&dst](char32_t byte) { *dst++ = static_cast<char>(byte); };
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] < 0x80) {
      const std::size_t ascii = narrowAsciiRun(text.data() + i, n - i, dst);
      dst += ascii;
      i += ascii;
      if (i >= n) break;
    }
    char32_t cp = text[i];
    // A word of two-byte letters, whose fourth unit is one too: a lone accented letter among
    // ASCII is not worth the attempt.
    if (cp < 0x800 && i + 4 <= n && text[i + 3] >= 0x80 && text[i + 3] < 0x800) {
      if (const std::size_t two = encodeTwoByteRun(text.data() + i, n - i, dst)) {
        dst += 2 * two;
        i += two - 1;
        continue;
      }
    }
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    if (cp < 0x800) {
      put(0xC0 | (cp >> 6));
      put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      put(0xE0 | (cp >> 12));
      put(0x80 | ((cp >> 6) & 0x3F));
      put(0x80 | (cp & 0x3F));
    } else {
      put(0xF0 | (cp >> 18));
      put(0x80 | ((cp >> 12) & 0x3F));
      put(0x80 | ((cp >> 6) & 0x3F));
      put(0x80 | (cp & 0x3F));
    }
  }
  return static_cast<std::size_t>(dst - first);
}

void appendEncodedUtf8(std::u16string_view text, std::string& out) {
  // A stretch at a time through a small buffer: out grows by what is written, not by room for
  // three bytes a unit filled with zeros first.
  constexpr std::size_t kStretch = 256;
  char bytes[3 * kStretch];
  while (!text.empty()) {
    std::size_t take = std::min(text.size(), kStretch);
    // A surrogate pair stays in one stretch.
    if (take < text.size() && text[take - 1] >= 0xD800 && text[take - 1] <= 0xDBFF) --take;
    out.append(bytes, encodeUtf8Into(text.substr(0, take), bytes));
    text.remove_prefix(take);
  }
}

std::u16string decodeUtf8(std::string_view bytes) {
  std::u16string out;
  appendDecodedUtf8(bytes, out);
  return out;
}

std::string encodeUtf8(std::u16string_view text) {
  std::string out;
  appendEncodedUtf8(text, out);
  return out;
}

bool isValidUtf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
#if defined(__SSE2__)
    while (i + 16 <= n) {
      const unsigned high = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i))));
      if (high != 0) {
        i += static_cast<std::size_t>(std::countr_zero(high));
        break;
      }
      i += 16;
    }
#endif
    while (i < n && s[i] < 0x80) ++i;
    if (i >= n) break;
    if (std::size_t common = commonSequenceLength(s + i, n - i)) {
      do i += common;
      while (i < n && s[i] >= 0x80 && (common = commonSequenceLength(s + i, n - i)) != 0);
      continue;
    }
    char32_t cp;
    std::size_t invalid;
    const std::size_t length = decodeOne(s + i, n - i, cp, invalid);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080;
constexpr std::uint64_t kLowBits = 0x0101010101010101;

// The units that the characters starting among eight bytes take.
std::size_t unitsStartedIn(std::uint64_t eight) {
  if ((eight & kHighBits) == 0) return 8;
  const std::uint64_t starts = (~eight | eight << 1) & kHighBits;
  const std::uint64_t fourByteLeads = eight & eight << 1 & eight << 2 & eight << 3 & kHighBits;
  return static_cast<std::size_t>((((starts >> 7) + (fourByteLeads >> 7)) * kLowBits) >> 56);
}

std::uint64_t eightBytesAt(std::string_view bytes, std::size_t at) {
  std::uint64_t eight;
  std::memcpy(&eight, bytes.data() + at, 8);
  return eight;
}

std::size_t sequenceLength(unsigned char lead) {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The UTF-16 units of the character a lead byte starts.
std::size_t unitsOf(unsigned char lead) {
  return lead >= 0xF0 ? 2 : 1;
}

}  // namespace

std::size_t utf16Length(std::string_view wellFormedUtf8) {
  std::size_t units = 0;
  std::size_t i = 0;
  for (; i + 8 <= wellFormedUtf8.size(); i += 8)
    units += unitsStartedIn(eightBytesAt(wellFormedUtf8, i));
  for (; i < wellFormedUtf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(wellFormedUtf8[i]);
    if (!isContinuation(b)) units += unitsOf(b);
  }
  return units;
}

void Utf8UnitCursor::step() {
  unit_ += unitsOf(lead());
  byte_ += sequenceLength(lead());
}

void Utf8UnitCursor::moveTo(std::size_t wanted) {
  // Eight bytes at a time while the characters they start end before wanted.
  while (byte_ + 8 <= bytes_.size()) {
    const std::size_t units = unitsStartedIn(eightBytesAt(bytes_, byte_));
    if (unit_ + units > wanted) break;
    unit_ += units;
    byte_ += 8;
    // A character the eight bytes cut in two: back to its start, whose units they counted.
    if (byte_ < bytes_.size() && isContinuation(lead())) {
      while (isContinuation(lead())) --byte_;
      unit_ -= unitsOf(lead());
    }
  }
  while (!atEnd() && unit_ + unitsOf(lead()) <= wanted) step();
}

}  // namespace lexdraft
