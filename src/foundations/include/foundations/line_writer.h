// Line writers over an OutputFile. Every line ends with CR LF.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "foundations/output_file.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lexdraft {

static_assert(std::endian::native == std::endian::little,
              "UTF-16LE output assumes a little-endian host");

// Writes bytes as they are: the ANSI stream of intermediate and target drawings.
class AnsiLineWriter {
 public:
  explicit AnsiLineWriter(std::string targetPath, IoThreads threads = IoThreads::Allowed)
      : file_(std::move(targetPath), threads) {}
  void write(std::string_view bytes) { file_.write(bytes); }
  // See OutputFile::writeBlock.
  void writeBlock(std::vector<char>& block, std::size_t size) { file_.writeBlock(block, size); }
  void writeLine(std::string_view bytes) {
    file_.write(bytes);
    file_.write("\r\n");
  }
  void commit() { file_.commit(); }
  OutputFile& file() { return file_; }

 private:
  OutputFile file_;
};

namespace detail {

inline std::uint32_t load32(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void store16(char* p, std::uint16_t v) {
  std::memcpy(p, &v, 2);
}

// One to three bytes: the first, the middle and the last cover them all.
inline bool widenShort(const char* src, std::size_t n, char* dst) {
  if (n == 0) return true;
  auto first = static_cast<unsigned char>(src[0]);
  auto middle = static_cast<unsigned char>(src[n / 2]);
  auto last = static_cast<unsigned char>(src[n - 1]);
  store16(dst, first);
  store16(dst + 2 * (n / 2), middle);
  store16(dst + 2 * (n - 1), last);
  return ((first | middle | last) & 0x80) == 0;
}

#if defined(__SSE2__)
inline __m128i widenLow(__m128i bytes) {
  return _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
}
inline void put16(char* dst, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), v);
}
inline void put8(char* dst, __m128i v) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), v);
}
#endif

// Widens n bytes to UTF-16LE code units at dst (2 * n bytes); returns whether they were all ASCII.
// Most drawing lines are a few bytes long: rather than loop over bytes, each length class is
// covered by two overlapping blocks.
inline bool widenBytes(const char* src, std::size_t n, char* dst) {
#if defined(__SSE2__)
  if (n >= 16) {
    __m128i any = _mm_setzero_si128();
    auto block = [&](std::size_t at) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at));
      any = _mm_or_si128(any, v);
      put16(dst + 2 * at, widenLow(v));
      put16(dst + 2 * at + 16, _mm_unpackhi_epi8(v, _mm_setzero_si128()));
    };
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) block(i);
    if (i < n) block(n - 16);
    return _mm_movemask_epi8(any) == 0;
  }
  if (n >= 8) {
    __m128i head = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src));
    __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + n - 8));
    put16(dst, widenLow(head));
    put16(dst + 2 * (n - 8), widenLow(tail));
    return _mm_movemask_epi8(_mm_or_si128(head, tail)) == 0;
  }
  if (n >= 4) {
    __m128i head = _mm_cvtsi32_si128(static_cast<int>(load32(src)));
    __m128i tail = _mm_cvtsi32_si128(static_cast<int>(load32(src + n - 4)));
    put8(dst, widenLow(head));
    put8(dst + 2 * (n - 4), widenLow(tail));
    return _mm_movemask_epi8(_mm_or_si128(head, tail)) == 0;
  }
  return widenShort(src, n, dst);
#else
  if (n < 4) return widenShort(src, n, dst);
  unsigned char any = 0;
  for (std::size_t i = 0; i < n; ++i) {
    auto c = static_cast<unsigned char>(src[i]);
    any |= c;
    dst[2 * i] = static_cast<char>(c);
    dst[2 * i + 1] = 0;
  }
  return (any & 0x80) == 0;
#endif
}

}  // namespace detail

// Writes UTF-16LE text that begins with the byte-order mark FF FE: the translation file pair.
// Text goes straight into the file's buffer.
class UnicodeLineWriter {
 public:
  explicit UnicodeLineWriter(std::string targetPath, IoThreads threads = IoThreads::Allowed)
      : file_(std::move(targetPath), threads) {
    file_.write("\xFF\xFE");
  }
  void write(std::u16string_view text) {
    file_.write(std::string_view(reinterpret_cast<const char*>(text.data()), text.size() * 2));
  }
  void writeLine(std::u16string_view text) {
    std::size_t n = text.size() * 2;
    if (n + 4 > OutputFile::kBufferSize) return writeLongLine(text);
    char* dst = file_.reserve(n + 4);
    if (n) std::memcpy(dst, text.data(), n);
    std::memcpy(dst + n, "\r\0\n\0", 4);
    file_.advance(n + 4);
  }
  // Writes ASCII bytes as UTF-16 without building a text first.
  void writeAscii(std::string_view ascii) {
    constexpr std::size_t kPiece = OutputFile::kBufferSize / 2;
    while (!ascii.empty()) {
      std::size_t n = std::min(ascii.size(), kPiece);
      detail::widenBytes(ascii.data(), n, file_.reserve(2 * n));
      file_.advance(2 * n);
      ascii.remove_prefix(n);
    }
  }
  // Writes the bytes as a line of text when they are all ASCII; otherwise writes nothing and
  // returns false.
  bool writeAsciiLine(std::string_view bytes) {
    std::size_t n = bytes.size();
    if (2 * n + 4 > OutputFile::kBufferSize) return writeLongAsciiLine(bytes);
    char* dst = file_.reserve(2 * n + 4);
    if (!detail::widenBytes(bytes.data(), n, dst)) return false;
    std::memcpy(dst + 2 * n, "\r\0\n\0", 4);
    file_.advance(2 * n + 4);
    return true;
  }
  void commit() { file_.commit(); }
  OutputFile& file() { return file_; }

 private:
  [[gnu::noinline]] void writeLongLine(std::u16string_view text) {
    write(text);
    write(u"\r\n");
  }
  [[gnu::noinline]] bool writeLongAsciiLine(std::string_view bytes) {
    unsigned char any = 0;
    for (unsigned char c : bytes) any |= c;
    if (any >= 0x80) return false;
    writeAscii(bytes);
    write(u"\r\n");
    return true;
  }

  OutputFile file_;
};

}  // namespace lexdraft
