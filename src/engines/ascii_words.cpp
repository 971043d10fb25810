#include "engines/ascii_words.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lexdraft {
namespace {

#if defined(__SSE2__)
// The closers need the byte before: "\" at the end of the previous block is carried in.
ByteBlock classify(const char* block, std::uint64_t& backslashCarry) {
  ByteBlock m;
  std::uint64_t backslash = 0;
  std::uint64_t capitalP = 0;
  const __m128i lowerBit = _mm_set1_epi8(0x20);
  for (int part = 0; part < 4; ++part) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
    // Signed compares: bytes from 128 up are negative and fall in no class but stop.
    const __m128i lower = _mm_or_si128(b, lowerBit);
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)),
                                         _mm_cmplt_epi8(lower, _mm_set1_epi8('z' + 1)));
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(b, _mm_set1_epi8('0' - 1)),
                                        _mm_cmplt_epi8(b, _mm_set1_epi8('9' + 1)));
    const __m128i word =
        _mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi8(b, _mm_set1_epi8('-')));
    const __m128i lone = _mm_cmpeq_epi8(b, _mm_set1_epi8('?'));
    const __m128i isBackslash = _mm_cmpeq_epi8(b, _mm_set1_epi8('\\'));
    const __m128i isRightBrace = _mm_cmpeq_epi8(b, _mm_set1_epi8('}'));
    __m128i stop = _mm_or_si128(_mm_cmplt_epi8(b, _mm_set1_epi8(1)), isBackslash);
    stop = _mm_or_si128(stop, _mm_cmpeq_epi8(b, _mm_set1_epi8('{')));
    stop = _mm_or_si128(stop, _mm_cmpeq_epi8(b, _mm_set1_epi8('|')));
    stop = _mm_or_si128(stop, isRightBrace);
    const __m128i closer = _mm_or_si128(isRightBrace, _mm_cmpeq_epi8(b, _mm_set1_epi8(';')));
    const int shift = 16 * part;
    backslash |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(isBackslash))) << shift;
    capitalP |=
        std::uint64_t(std::uint16_t(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8('P')))))
        << shift;
    m.closer |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(closer))) << shift;
    m.wordChar |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(word))) << shift;
    m.digit |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(digit))) << shift;
    m.lone |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(lone))) << shift;
    m.stop |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(stop))) << shift;
  }
  m.closer |= capitalP & ((backslash << 1) | backslashCarry);
  backslashCarry = backslash >> 63;
  return m;
}
#else
ByteBlock classify(const char* block, std::uint64_t& backslashCarry) {
  ByteBlock m;
  for (int i = 0; i < 64; ++i) {
    const auto b = static_cast<unsigned char>(block[i]);
    const std::uint64_t bit = std::uint64_t(1) << i;
    const bool afterBackslash = i == 0 ? backslashCarry != 0 : block[i - 1] == '\\';
    if (b == ';' || b == '}' || (b == 'P' && afterBackslash)) m.closer |= bit;
    if (b == 0 || b >= 128 || b == '\\' || b == '{' || b == '|' || b == '}') {
      m.stop |= bit;
      continue;
    }
    const std::uint8_t flags = kAsciiWordFlags[b];
    if (flags & kWordChar) m.wordChar |= bit;
    if (flags & kDigit) m.digit |= bit;
    if (flags & kLoneCharacter) m.lone |= bit;
  }
  backslashCarry = block[63] == '\\' ? 1 : 0;
  return m;
}
#endif

// Feeds k bytes (1 to 64) to the tally, the first at bit 0 of the masks.
inline void tallyBits(std::uint64_t wordChar, std::uint64_t digit, std::uint64_t lone, int k,
                      WordTally& tally) {
  const std::uint64_t valid = k == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << k) - 1;
  const std::uint64_t word = wordChar & valid;
  const std::uint64_t carriedDigit = tally.inWord & tally.hasDigit;
  // Each word character learns whether its word so far holds a digit: a prefix OR within runs
  // of word characters, the word carried in from before included.
  std::uint64_t seen = (digit & valid) | (word & carriedDigit);
  std::uint64_t run = word;
  for (int step = 1; step < 64; step *= 2) {
    seen |= (seen << step) & run;
    run &= run << step;
  }
  // A word ends where a word character is followed by one that is not.
  const std::uint64_t ends = ((word << 1) | tally.inWord) & ~word & valid;
  tally.words += std::popcount(ends);
  if (lone & valid) tally.words += std::popcount(lone & valid);
  if (tally.ignoreDigitWords) tally.words -= std::popcount(ends & ((seen << 1) | carriedDigit));
  tally.inWord = static_cast<std::uint32_t>((word >> (k - 1)) & 1);
  tally.hasDigit = static_cast<std::uint32_t>((seen >> (k - 1)) & 1);
}

}  // namespace

void classifyLine(std::string_view line, std::vector<ByteBlock>& blocks) {
  blocks.clear();
  const std::size_t n = line.size();
  std::uint64_t backslashCarry = 0;
  std::size_t p = 0;
  for (; p + 64 <= n; p += 64) blocks.push_back(classify(line.data() + p, backslashCarry));
  if (p < n || n == 0) {
    char padded[64];  // NUL padding: stop bytes past the end
    if (n > p) std::memcpy(padded, line.data() + p, n - p);
    std::memset(padded + (n - p), 0, 64 - (n - p));
    blocks.push_back(classify(padded, backslashCarry));
  }
}

// Most x86-64 processors count bits in one instruction; the baseline instruction set lacks it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("popcnt", "default")))
#endif
void tallyRange(const std::vector<ByteBlock>& blocks, std::size_t from, std::size_t to,
                WordTally& tally) {
  while (from < to) {
    const ByteBlock& b = blocks[from / 64];
    const int shift = static_cast<int>(from % 64);
    const int k = static_cast<int>(std::min<std::size_t>(64 - shift, to - from));
    tallyBits(b.wordChar >> shift, b.digit >> shift, b.lone >> shift, k, tally);
    from += k;
  }
}

}  // namespace lexdraft
