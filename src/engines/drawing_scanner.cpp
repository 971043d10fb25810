/*
 * Holds the byte tests behind the scanner's short paths. DrawingScanner settles at construction
 * whether ASCII bytes stand for themselves, then tests each value; only when both hold does a
 * value skip decoding and reach the sink as one segment.
 */
#include "drawing_scanner.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lexdraft::scanning {
namespace {

// Whether a byte is 00, from 80 up, or one of "\{|}".
bool isSpecial(unsigned char b) {
  return b == 0 || b >= 0x80 || b == '\\' || b == '{' || b == '|' || b == '}';
}

}  // namespace

bool isPlainAsciiText(std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  // With 37 bytes, two blocks are tested here and the last five fall to the loop below, which does
  // all the work without SSE2.
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // "{", "|" and "}" are 7B to 7D; as signed bytes, 00 and those from 80 up are below 1.
    const __m128i brace = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x7A)),
                                        _mm_cmplt_epi8(v, _mm_set1_epi8(0x7E)));
    const __m128i outside = _mm_cmplt_epi8(v, _mm_set1_epi8(1));
    const __m128i backslash = _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(brace, outside), backslash))) return false;
  }
#endif
  for (; i < n; ++i)
    if (isSpecial(static_cast<unsigned char>(p[i]))) return false;
  return true;
}

bool decodesAsciiAsItself(const CodePage& ansi) {
  std::string bytes;
  // Starts at 1 because isPlainAsciiText already turns away values with a 00 byte.
  for (int b = 1; b < 0x80; ++b) bytes.push_back(static_cast<char>(b));
  const std::u16string text = ansi.decode(bytes);
  // Also keeps text[i] below within range.
  if (text.size() != bytes.size()) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (text[i] != static_cast<char16_t>(bytes[i])) return false;
  return true;
}

bool startsWithAcdbAnyCase(std::string_view line) {
  if (line.size() < 4) return false;
  static constexpr char kLower[] = "acdb";
  for (std::size_t i = 0; i < 4; ++i) {
    char c = line[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != kLower[i]) return false;
  }
  return true;
}

}  // namespace lexdraft::scanning
