#include "engines/unicode_word_rule.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bit_count.h"

namespace lexdraft {
namespace {

enum : std::uint8_t { kWordChar = 1, kDigit = 2 };

// Bytes from 80 up are no characters of their own here: they separate.
constexpr std::array<std::uint8_t, 256> kAsciiClass = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = 'a'; c <= 'z'; ++c) table[c] = kWordChar;
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = kWordChar;
  for (int c = '0'; c <= '9'; ++c) table[c] = kWordChar | kDigit;
  table['-'] = kWordChar;
  return table;
}();

enum class WordClass { Separator, Letter, Digit, Mark, WordByItself };

// Chinese and Japanese script, whose text has no spaces between words. Unassigned code points in
// these blocks count too: ideographs added after this ICU's Unicode version.
bool isChineseOrJapanese(char32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF) ||
         (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
         (c >= 0xFF66 && c <= 0xFF9F) || c == 0x3005 || c == 0x3006;
}

WordClass classify(char32_t c) {
  const std::uint32_t category = U_GET_GC_MASK(static_cast<UChar32>(c));
  if (category & U_GC_M_MASK) return WordClass::Mark;
  if (isChineseOrJapanese(c)) {
    // The half-width voicing marks follow their kana as the combining ones do.
    if (c == 0xFF9E || c == 0xFF9F) return WordClass::Mark;
    // The kana blocks hold a few punctuation marks and symbols (the middle dot, the spacing
    // voicing marks).
    if (category & (U_GC_P_MASK | U_GC_S_MASK)) return WordClass::Separator;
    return WordClass::WordByItself;
  }
  if (category & U_GC_L_MASK) return WordClass::Letter;
  if (category & U_GC_ND_MASK) return WordClass::Digit;
  return WordClass::Separator;
}

enum : std::uint8_t { kMark = 4, kWordByItself = 8, kSurrogate = 16 };

// The word class of every code unit, as addClass takes it, or kMark, kWordByItself, kSurrogate:
// looked up instead of asking ICU for every character. Inlined: short texts ask for it each time.
[[gnu::always_inline]] inline const std::array<std::uint8_t, 0x10000>& unitClasses() {
  static const auto table = [] {
    auto classes = std::make_unique<std::array<std::uint8_t, 0x10000>>();
    for (char32_t c = 0; c < 0x10000; ++c) {
      std::uint8_t flags = 0;
      if (c >= 0xD800 && c <= 0xDFFF) {
        flags = kSurrogate;
      } else if (c < 0x80) {
        flags = kAsciiClass[c];
      } else {
        switch (classify(c)) {
          case WordClass::Letter:
            flags = kWordChar;
            break;
          case WordClass::Digit:
            flags = kWordChar | kDigit;
            break;
          case WordClass::Mark:
            flags = kMark;
            break;
          case WordClass::WordByItself:
            flags = kWordByItself;
            break;
          case WordClass::Separator:
            break;
        }
      }
      (*classes)[c] = flags;
    }
    return classes;
  }();
  return *table;
}

bool isHighSurrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// One character of the word rule, without branches: words and separators alternate too
// irregularly for a branch predictor.
inline void addClass(std::uint8_t flags, WordCounter& counter) {
  const std::uint32_t word = flags & kWordChar;
  const std::uint32_t digit = (flags & kDigit) >> 1;
  counter.words += counter.inWord & ~word & ~(counter.ignoreDigitWords & counter.hasDigit) & 1u;
  counter.hasDigit = (counter.hasDigit & word) | digit;
  counter.inWord = word;
}

// Word characters and digits of 64 bytes, one bit each, the first byte at bit 0.
struct BlockBits {
  std::uint64_t word = 0;
  std::uint64_t digit = 0;
};

#if defined(__SSE2__)
// Word characters and digits among 16 bytes, a byte mask each. The compares are signed: bytes
// from 80 up are negative and fall in no class.
struct ByteClasses {
  __m128i word;
  __m128i digit;
};
inline ByteClasses asciiClasses(__m128i b) {
  const __m128i lower = _mm_or_si128(b, _mm_set1_epi8(0x20));
  const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)),
                                       _mm_cmplt_epi8(lower, _mm_set1_epi8('z' + 1)));
  const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(b, _mm_set1_epi8('0' - 1)),
                                      _mm_cmplt_epi8(b, _mm_set1_epi8('9' + 1)));
  return {_mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi8(b, _mm_set1_epi8('-'))), digit};
}

// The part-th 16 bits of a block's masks.
inline void addPart(ByteClasses classes, int part, BlockBits& bits) {
  const int shift = 16 * part;
  bits.word |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(classes.word))) << shift;
  bits.digit |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(classes.digit))) << shift;
}
#endif

BlockBits classifyBlock(const char* block) {
  BlockBits bits;
#if defined(__SSE2__)
  for (int part = 0; part < 4; ++part)
    addPart(asciiClasses(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part))),
            part, bits);
#else
  for (int i = 0; i < 64; ++i) {
    const std::uint8_t flags = kAsciiClass[static_cast<unsigned char>(block[i])];
    bits.word |= std::uint64_t(flags & kWordChar) << i;
    bits.digit |= std::uint64_t((flags & kDigit) >> 1) << i;
  }
#endif
  return bits;
}

// The first k bytes (1 to 64) of a classified block, as addClass would take them one by one.
void addBlock(BlockBits bits, int k, WordCounter& counter) {
  const std::uint64_t valid = k == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << k) - 1;
  const std::uint64_t word = bits.word & valid;
  const std::uint64_t carriedDigit = counter.inWord & counter.hasDigit;
  // Whether the word so far holds a digit, at each word character: an OR along each run of word
  // characters, the word carried in included.
  std::uint64_t seen = (bits.digit & valid) | (word & carriedDigit);
  std::uint64_t run = word;
  for (int step = 1; step < 64; step *= 2) {
    seen |= (seen << step) & run;
    run &= run << step;
  }
  // A word ends at a character that is no word character after one that is.
  const std::uint64_t ends = ((word << 1) | counter.inWord) & ~word & valid;
  counter.words += countBits(ends);
  if (counter.ignoreDigitWords) counter.words -= countBits(ends & ((seen << 1) | carriedDigit));
  counter.inWord = static_cast<std::uint32_t>((word >> (k - 1)) & 1);
  counter.hasDigit = static_cast<std::uint32_t>((seen >> (k - 1)) & 1);
}

// Texts shorter than this go a unit at a time: setting up a block costs more.
constexpr std::size_t kShortestBlock = 8;

// Word characters and digits as addBlock takes them, and the Chinese and Japanese characters,
// each a word by itself, which separate the words around them.
struct UnitBits {
  BlockBits block;
  std::uint64_t byItself = 0;
};

// The classes of k units (1 to 64), one bit each, when none of them is a combining mark or a
// surrogate; false otherwise.
bool classifyUnits(const char16_t* units, int k, UnitBits& bits) {
#if defined(__SSE2__)
  // Units below 100 are narrowed to bytes and classed sixteen at a time.
  alignas(16) char bytes[64] = {};
  char16_t tail[8] = {};
  __m128i any = _mm_setzero_si128();
  const int chunks = (k + 7) / 8;
  for (int c = 0; c < chunks; ++c) {
    const char16_t* from = units + 8 * c;
    if (8 * c + 8 > k) {
      std::memcpy(tail, from, sizeof(char16_t) * static_cast<std::size_t>(k - 8 * c));
      from = tail;
    }
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    any = _mm_or_si128(any, v);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes + 8 * c), _mm_packus_epi16(v, v));
  }
  const __m128i above = _mm_and_si128(any, _mm_set1_epi16(static_cast<short>(0xFF00)));
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(above, _mm_setzero_si128())) == 0xFFFF) {
    for (int part = 0; part < (k + 15) / 16; ++part) {
      const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
      ByteClasses classes = asciiClasses(b);
      if (_mm_movemask_epi8(b) != 0) {
        // The letters of Latin-1: C0 to FF but for the multiplication and division signs, and
        // the ordinal indicators and the micro sign.
        const __m128i top = _mm_cmpgt_epi8(b, _mm_set1_epi8(static_cast<char>(0xBF)));
        const __m128i topHigh = _mm_andnot_si128(_mm_cmpgt_epi8(b, _mm_set1_epi8(-1)), top);
        const __m128i signs =
            _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(0xD7))),
                         _mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(0xF7))));
        const __m128i others =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(0xAA))),
                                      _mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(0xB5)))),
                         _mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(0xBA))));
        classes.word =
            _mm_or_si128(classes.word, _mm_or_si128(_mm_andnot_si128(signs, topHigh), others));
      }
      addPart(classes, part, bits.block);
    }
    return true;
  }
#endif
  const auto& classes = unitClasses();
  for (int i = 0; i < k; ++i) {
    const std::uint8_t flags = classes[units[i]];
    if (flags & (kMark | kSurrogate)) return false;
    bits.block.word |= std::uint64_t(flags & kWordChar) << i;
    bits.block.digit |= std::uint64_t((flags & kDigit) >> 1) << i;
    bits.byItself |= std::uint64_t((flags & kWordByItself) >> 3) << i;
  }
  return true;
}

}  // namespace

void WordCounter::endWord() {
  addClass(0, *this);
}

void WordCounter::addCodePoint(char32_t c) {
  switch (classify(c)) {
    case WordClass::Letter:
      addClass(kWordChar, *this);
      break;
    case WordClass::Digit:
      addClass(kWordChar | kDigit, *this);
      break;
    case WordClass::Mark:
      break;
    case WordClass::WordByItself:
      endWord();
      ++words;
      break;
    case WordClass::Separator:
      endWord();
      break;
  }
}

void WordCounter::addCodeUnit(char16_t unit) {
  if (pendingHighSurrogate) {
    const char16_t high = pendingHighSurrogate;
    pendingHighSurrogate = 0;
    if (isLowSurrogate(unit)) {
      addCodePoint(0x10000 + ((char32_t{high} - 0xD800) << 10) + (unit - 0xDC00));
      return;
    }
    addCodePoint(high);  // a lone surrogate: a separator
  }
  if (isHighSurrogate(unit)) {
    pendingHighSurrogate = unit;
  } else if (unit < 0x80) {
    addClass(kAsciiClass[unit], *this);
  } else {
    addCodePoint(unit);
  }
}

void WordCounter::addUnits(std::u16string_view units) {
  const auto& classes = unitClasses();
  // The counts stay in a local copy while the units are classified by the table; surrogates take
  // the full way.
  WordCounter local = *this;
  for (char16_t unit : units) {
    const std::uint8_t flags = classes[unit];
    if (flags < kMark && !local.pendingHighSurrogate) {
      addClass(flags, local);
    } else if (flags == kMark && !local.pendingHighSurrogate) {
      // A combining mark neither starts nor ends a word.
    } else if (flags == kWordByItself && !local.pendingHighSurrogate) {
      local.endWord();
      ++local.words;
    } else {
      local.addCodeUnit(unit);
    }
  }
  *this = local;
}

void WordCounter::add(std::u16string_view text) {
  const std::size_t n = text.size();
  if (n < kShortestBlock) {
    addUnits(text);
    return;
  }
  // Up to 64 units at a time, but for blocks with a combining mark or a surrogate in them.
  for (std::size_t at = 0; at < n; at += 64) {
    const int k = static_cast<int>(std::min<std::size_t>(64, n - at));
    UnitBits bits;
    if (!pendingHighSurrogate && classifyUnits(text.data() + at, k, bits)) {
      addBlock(bits.block, k, *this);
      if (bits.byItself) words += static_cast<std::uint64_t>(countBits(bits.byItself));
    } else {
      addUnits(text.substr(at, static_cast<std::size_t>(k)));
    }
  }
}

void WordCounter::addAscii(std::string_view bytes) {
  if (pendingHighSurrogate) {
    addCodePoint(pendingHighSurrogate);
    pendingHighSurrogate = 0;
  }
  const char* data = bytes.data();
  const std::size_t n = bytes.size();
  if (n < 16) {
    for (char byte : bytes) addClass(kAsciiClass[static_cast<unsigned char>(byte)], *this);
    return;
  }
  std::size_t at = 0;
  for (; at + 64 <= n; at += 64) addBlock(classifyBlock(data + at), 64, *this);
  if (at < n) {
    char padded[64] = {};  // NUL separates
    std::memcpy(padded, data + at, n - at);
    addBlock(classifyBlock(padded), static_cast<int>(n - at), *this);
  }
}

void WordCounter::endText() {
  if (pendingHighSurrogate) {
    addCodePoint(pendingHighSurrogate);
    pendingHighSurrogate = 0;
  }
  endWord();
}

std::uint64_t countWords(std::u16string_view text, bool ignoreWordsWithDigits) {
  WordCounter counter(ignoreWordsWithDigits);
  counter.add(text);
  counter.endText();
  return counter.words;
}

std::uint64_t countAsciiWords(std::string_view bytes, bool ignoreWordsWithDigits) {
  WordCounter counter(ignoreWordsWithDigits);
  counter.addAscii(bytes);
  counter.endText();
  return counter.words;
}

}  // namespace lexdraft
