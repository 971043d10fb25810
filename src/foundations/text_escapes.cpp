#include "foundations/text_escapes.h"

#include <array>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundations/code_page.h"
#include "foundations/error.h"
#include "johab.h"
#include "foundations/utf16_search.h"
#include "foundations/utf8.h"

namespace lexdraft {
namespace {

int hexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// As appendResolvedUnicodeEscapes reads a "\U+" escape's digits: two pairs, the second cut short at the end of the
// text; -1 when a pair is empty or not hexadecimal.
int hexPair(std::u16string_view digits) {
  if (digits.empty()) return -1;
  int value = 0;
  for (char16_t c : digits) {
    int v = hexValue(c);
    if (v < 0) return -1;
    value = value * 16 + v;
  }
  return value;
}

constexpr auto kHexDigits = [] {
  std::array<std::int8_t, 128> table{};
  table.fill(-1);
  for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<std::int8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) table[c] = static_cast<std::int8_t>(c - 'A' + 10);
  for (int c = 'a'; c <= 'f'; ++c) table[c] = static_cast<std::int8_t>(c - 'a' + 10);
  return table;
}();

// The value of four hexadecimal digits, -1 when one of them is none.
int hexQuad(const char16_t* digits) {
  // All four looked up at once: escapes in text are common, and a branch a digit costs more.
  if ((digits[0] | digits[1] | digits[2] | digits[3]) >= 128) return -1;
  const int a = kHexDigits[digits[0]];
  const int b = kHexDigits[digits[1]];
  const int c = kHexDigits[digits[2]];
  const int d = kHexDigits[digits[3]];
  if ((a | b | c | d) < 0) return -1;
  return a << 12 | b << 8 | c << 4 | d;
}

bool startsUnicodeEscape(std::u16string_view text, std::size_t at) {
  return at + 2 < text.size() && text[at] == u'\\' && text[at + 1] == u'U' && text[at + 2] == u'+';
}

const CodePage* doubleBytePage(char16_t digit) {
  switch (digit) {
    case u'1': {
      static const CodePage page = CodePage::open("windows-932");
      return &page;
    }
    case u'2': {
      static const CodePage page = CodePage::open("windows-950");
      return &page;
    }
    case u'3': {
      static const CodePage page = CodePage::open("windows-949");
      return &page;
    }
    case u'5': {
      static const CodePage page = CodePage::open("windows-936");
      return &page;
    }
    default:
      return nullptr;  // '4', Johab, is decoded apart
  }
}

}  // namespace

bool startsMultiByteEscape(std::u16string_view text, std::size_t at) {
  if (at > text.size() || text.size() - at < kMultiByteEscapeLength) return false;
  if (text[at] != u'\\' || text[at + 1] != u'M' || text[at + 2] != u'+') return false;
  if (text[at + 3] < u'1' || text[at + 3] > u'5') return false;
  for (std::size_t i = 4; i < kMultiByteEscapeLength; ++i)
    if (hexValue(text[at + i]) < 0) return false;
  return true;
}

std::optional<char32_t> decodeMultiByteEscape(std::u16string_view escape) {
  if (!startsMultiByteEscape(escape, 0)) return std::nullopt;
  const auto lead = static_cast<unsigned char>(hexValue(escape[4]) * 16 + hexValue(escape[5]));
  const auto trail = static_cast<unsigned char>(hexValue(escape[6]) * 16 + hexValue(escape[7]));
  if (escape[3] == u'4') return decodeJohabPair(lead, trail);
  const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  std::u16string text = doubleBytePage(escape[3])->decode(std::string_view(bytes, 2));
  // Bytes that are no character come back as U+FFFD, or U+001A in windows-932, or as two
  // characters when the lead byte is a character by itself.
  if (text.size() == 1) {
    if (text[0] == 0xFFFD || text[0] == 0x1A || (text[0] >= 0xD800 && text[0] <= 0xDFFF))
      return std::nullopt;
    return text[0];
  }
  if (text.size() == 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF && text[1] >= 0xDC00 &&
      text[1] <= 0xDFFF)
    return 0x10000 + ((char32_t{text[0]} - 0xD800) << 10) + (text[1] - 0xDC00);
  return std::nullopt;
}

void appendResolvedEscapes(std::u16string_view text, std::u16string& out,
                           MalformedEscapes malformed) {
  const std::size_t n = text.size();
  const char16_t* const src = text.data();
  // No escape comes out longer than it is written: write in place, then cut to what was written.
  const std::size_t start = out.size();
  out.resize(start + n);
  char16_t* const first = out.data() + start;
  char16_t* dst = first;
  std::size_t p = 0;
  while (p < n) {
    if (src[p] != u'\\') {
#if defined(__SSE2__)
      // Text up to the next backslash, eight units at a time: all eight are written, and those
      // before a backslash kept (the output never runs ahead of the input, so there is room).
      const __m128i backslash = _mm_set1_epi16(u'\\');
      while (p + 8 <= n) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), units);
        const auto found =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(units, backslash)));
        const std::size_t kept = found ? static_cast<std::size_t>(std::countr_zero(found)) / 2 : 8;
        dst += kept;
        p += kept;
        if (found) break;
      }
#endif
      while (p < n && src[p] != u'\\') *dst++ = src[p++];
      if (p == n) break;
    }
    // The common escape first: "\U+" and four hexadecimal digits.
    if (p + 6 < n && src[p + 1] == u'U' && src[p + 2] == u'+') {
      const int value = hexQuad(src + p + 3);
      if (value >= 0) {
        *dst++ = static_cast<char16_t>(value);
        p += 7;
        continue;
      }
    }
    if (p + 1 < n && src[p + 1] == u'\\') {
      *dst++ = u'\\';
      *dst++ = u'\\';
      p += 2;
      continue;
    }
    if (startsMultiByteEscape(text, p)) {
      if (auto c = decodeMultiByteEscape(text.substr(p, kMultiByteEscapeLength))) {
        if (*c > 0xFFFF) {
          *dst++ = static_cast<char16_t>(0xD800 + ((*c - 0x10000) >> 10));
          *dst++ = static_cast<char16_t>(0xDC00 + ((*c - 0x10000) & 0x3FF));
        } else {
          *dst++ = static_cast<char16_t>(*c);
        }
      } else {
        for (std::size_t i = 0; i < kMultiByteEscapeLength; ++i) *dst++ = src[p + i];
      }
      p += kMultiByteEscapeLength;
      continue;
    }
    if (!startsUnicodeEscape(text, p)) {
      *dst++ = src[p++];
      continue;
    }
    std::u16string_view rest = text.substr(p + 3);
    int high = hexPair(rest.substr(0, 2));
    int low = rest.size() > 2 ? hexPair(rest.substr(2, 2)) : -1;
    if (high < 0 || low < 0) {
      if (malformed == MalformedEscapes::KeepAsText) {
        *dst++ = src[p++];
        continue;
      }
      out.resize(start);
      throw Error("", 0, "malformed Unicode escape \"" + encodeUtf8(text.substr(p, 7)) + "\"");
    }
    *dst++ = static_cast<char16_t>(high * 256 + low);
    p += 7;
  }
  out.resize(start + static_cast<std::size_t>(dst - first));
}

std::u16string resolveEscapes(std::u16string_view text, MalformedEscapes malformed) {
  std::u16string out;
  appendResolvedEscapes(text, out, malformed);
  return out;
}

void appendLineBreaksEscaped(std::u16string_view text, std::u16string& out) {
  for (char16_t c : text) {
    switch (c) {
      case u'\0':
        out += u"\\U+0000";
        break;
      case u'\n':
        out += u"\\U+000A";
        break;
      case u'\r':
        out += u"\\U+000D";
        break;
      default:
        out.push_back(c);
    }
  }
}

}  // namespace lexdraft
