#include "plain_line_runs.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bit_count.h"

namespace lexdraft {
namespace {

constexpr std::size_t kGroup = 64;

struct GroupBits {
  std::uint64_t lineFeeds = 0;
  std::uint64_t carriageReturns = 0;
  std::uint64_t unplain = 0;  // units 00, 80 and above, and "#"
};

// Narrows 64 units at src to bytes at dst and says which were line feeds and which are no plain
// characters. Units above FF narrow to FF, so no such unit passes for a line feed.
[[gnu::always_inline]] inline GroupBits narrowGroup(const char16_t* src, char* dst) {
  GroupBits bits;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i hash = _mm_set1_epi8('#');
  const __m128i zero = _mm_setzero_si128();
  for (int i = 0; i < 4; ++i) {
    const auto* from = reinterpret_cast<const __m128i*>(src + 16 * i);
    __m128i bytes = _mm_packus_epi16(_mm_loadu_si128(from), _mm_loadu_si128(from + 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16 * i), bytes);
    const auto shift = 16 * i;
    bits.lineFeeds |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)))}
                      << shift;
    bits.carriageReturns |=
        std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)))} << shift;
    __m128i odd = _mm_or_si128(_mm_cmpeq_epi8(bytes, zero), _mm_cmpeq_epi8(bytes, hash));
    bits.unplain |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(bytes, odd)))}
                    << shift;
  }
#else
  for (std::size_t i = 0; i < kGroup; ++i) {
    const char16_t u = src[i];
    dst[i] = static_cast<char>(u > 0xFF ? 0xFF : u);
    bits.lineFeeds |= std::uint64_t{u == u'\n'} << i;
    bits.carriageReturns |= std::uint64_t{u == u'\r'} << i;
    bits.unplain |= std::uint64_t{u == 0 || u >= 0x80 || u == u'#'} << i;
  }
#endif
  return bits;
}

// The four bytes at p as one number, the first lowest.
[[gnu::always_inline]] inline std::uint32_t fourBytes(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
constexpr std::uint32_t fourBytes(char a, char b, char c, char d) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24;
}

// p holds at least four bytes.
[[gnu::always_inline]] inline bool startsWithAcdbAnyCase(const char* p) {
  return (fourBytes(p) | 0x20202020) == fourBytes('a', 'c', 'd', 'b');
}

// Says which of the 64 bytes at p are line feeds and which are no plain characters (00, 80 and
// above).
[[gnu::always_inline]] inline GroupBits bytesGroup(const char* p) {
  GroupBits bits;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i zero = _mm_setzero_si128();
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const auto shift = 16 * i;
    bits.lineFeeds |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)))}
                      << shift;
    bits.carriageReturns |=
        std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)))} << shift;
    bits.unplain |= std::uint64_t{static_cast<unsigned>(
                        _mm_movemask_epi8(_mm_or_si128(bytes, _mm_cmpeq_epi8(bytes, zero))))}
                    << shift;
  }
#else
  for (std::size_t i = 0; i < kGroup; ++i) {
    const auto b = static_cast<unsigned char>(p[i]);
    bits.lineFeeds |= std::uint64_t{b == '\n'} << i;
    bits.carriageReturns |= std::uint64_t{b == '\r'} << i;
    bits.unplain |= std::uint64_t{b == 0 || b >= 0x80} << i;
  }
#endif
  return bits;
}

// Whether the line of n bytes at p is the subclass marker of an MTEXT.
[[gnu::always_inline]] inline bool isMTextMarker(const char* p, std::size_t n) {
  return n == 9 && std::memcmp(p, "AcDbMText", 9) == 0;
}

// Which of the 64 bytes at p are those the lines worth a look start with: spaces, backslashes,
// "1" or "3", and "A" or "a".
struct LineMarks {
  std::uint64_t spaces = 0;
  std::uint64_t backslashes = 0;
  std::uint64_t oneOrThree = 0;
  std::uint64_t letterA = 0;
};

[[gnu::always_inline]] inline LineMarks lineMarks(const char* p) {
  LineMarks marks;
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i three = _mm_set1_epi8('3');
  const __m128i letterA = _mm_set1_epi8('a');
  const __m128i bit1 = _mm_set1_epi8(0x02);
  const __m128i bit5 = _mm_set1_epi8(0x20);
  auto mask = [](__m128i hits, int shift) {
    return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(hits))} << shift;
  };
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const int shift = 16 * i;
    marks.spaces |= mask(_mm_cmpeq_epi8(bytes, space), shift);
    marks.backslashes |= mask(_mm_cmpeq_epi8(bytes, backslash), shift);
    // "1" and "3" differ in one bit, "A" and "a" too.
    marks.oneOrThree |= mask(_mm_cmpeq_epi8(_mm_or_si128(bytes, bit1), three), shift);
    marks.letterA |= mask(_mm_cmpeq_epi8(_mm_or_si128(bytes, bit5), letterA), shift);
  }
#else
  for (std::size_t i = 0; i < kGroup; ++i) {
    const char c = p[i];
    marks.spaces |= std::uint64_t{c == ' '} << i;
    marks.backslashes |= std::uint64_t{c == '\\'} << i;
    marks.oneOrThree |= std::uint64_t{(c | 0x02) == '3'} << i;
    marks.letterA |= std::uint64_t{(c | 0x20) == 'a'} << i;
  }
#endif
  return marks;
}

// Whether the line of n bytes at p (plain characters, without its line end) is taken, and what it
// does to the re-splitting's state (none when there is no re-splitting to follow).
[[gnu::always_inline]] inline bool takesLine(const char* p, std::size_t n, ResplitState* state) {
  if (n <= 1) return n == 0 || p[0] != ' ';
  if (n == 3) {
    if (!state || p[0] != ' ' || p[1] != ' ') return true;
    if (p[2] == '3') return false;
    return p[2] != '1' || !state->inMText;
  }
  if (n == 7) return std::memcmp(p, "\\U+0020", 7) != 0;
  if (state && n >= 4 && startsWithAcdbAnyCase(p))
    state->inMText = isMTextMarker(p, n);
  return true;
}

// Follows the lines taken until the first "  1" or "  3", which starts at `start`; a line's CR
// follows its n bytes at p.
[[gnu::always_inline]] inline void followCopy(const char* p, std::size_t n, std::size_t start,
                                              bool& open, ResplitCopy& copy) {
  if (n == 3) {
    // "1" and "3" differ in one bit.
    if ((fourBytes(p) | 0x020000) == fourBytes(' ', ' ', '3', '\r')) {
      open = false;
      copy.units = start;
    }
    return;
  }
  if (n >= 4 && startsWithAcdbAnyCase(p)) {
    copy.mtextAfter = isMTextMarker(p, n) ? ResplitCopy::MText::Enters : ResplitCopy::MText::Leaves;
  }
}

// In a group of 64 bytes at p that are all plain, every line feed after a CR: the lines that start
// after its first line feed and end in it. When none of them is a line that takesLine might not
// take or a "  1" or "  3" that the state or the copy follows, they are all taken, and only the
// last subclass marker among them matters for what comes after. Returns false, having changed
// nothing, when one of them needs a look of its own.
[[gnu::always_inline]] inline bool takeInnerLines(const char* p, std::uint64_t lineFeeds,
                                                  ResplitState* state, ResplitCopy* copy) {
  const std::uint64_t later = lineFeeds & (lineFeeds - 1);
  const int last = 63 - std::countl_zero(later);
  const std::uint64_t starts = lineFeeds << 1 & ((std::uint64_t{1} << last) - 1);
  const LineMarks marks = lineMarks(p);
  // A bit of lineFeeds >> (n + 1) at a line's start: the line holds n bytes before its CR.
  std::uint64_t look = marks.spaces & lineFeeds >> 2;   // " "
  look |= marks.backslashes & lineFeeds >> 8;          // perhaps "\U+0020"
  const bool follows = state != nullptr || copy != nullptr;
  if (follows)
    look |= marks.spaces & marks.spaces >> 1 & marks.oneOrThree >> 2 & lineFeeds >> 4;
  if ((starts & look) != 0) return false;
  if (!follows) return true;
  for (std::uint64_t candidates = starts & marks.letterA; candidates != 0;) {
    const int start = 63 - std::countl_zero(candidates);
    candidates &= ~(std::uint64_t{1} << start);
    const int end = std::countr_zero(lineFeeds >> start << start);
    const int n = end - 1 - start;
    if (n < 4 || !startsWithAcdbAnyCase(p + start)) continue;
    const bool mtext = isMTextMarker(p + start, static_cast<std::size_t>(n));
    if (state) state->inMText = mtext;
    if (copy) copy->mtextAfter = mtext ? ResplitCopy::MText::Enters : ResplitCopy::MText::Leaves;
    break;
  }
  return true;
}

// The leading lines of the first n units that takesLine takes; groupOf(group) gives the bits of
// the 64 units from group on and leaves their bytes at dst + group.
template <class GroupOf>
PlainLineRun takeLines(std::size_t n, const char* dst, ResplitState* state, GroupOf&& groupOf,
                       ResplitCopy* copy = nullptr) {
  PlainLineRun run;
  bool copyOpen = copy != nullptr;
  std::size_t lineStart = 0;
  // What was taken is noted once, on the way out.
  auto taken = [&] {
    run.units = lineStart;
    if (copyOpen) copy->units = lineStart;
    return run;
  };
  // The plain line from lineStart to the line feed at end, which takesLine may still refuse.
  auto takeLineTo = [&](std::size_t end) {
    if (!takesLine(dst + lineStart, end - 1 - lineStart, state)) return false;
    if (copyOpen) followCopy(dst + lineStart, end - 1 - lineStart, lineStart, copyOpen, *copy);
    lineStart = end + 1;
    ++run.lines;
    return true;
  };
  bool lineUnplain = false;  // an unplain unit between lineStart and the group under way
  std::uint64_t crBeforeGroup = 0;  // 1 when the unit before the group under way is a CR
  for (std::size_t group = 0; group + kGroup <= n; group += kGroup) {
    GroupBits bits = groupOf(group);
    const std::uint64_t crBefore = bits.carriageReturns << 1 | crBeforeGroup;
    crBeforeGroup = bits.carriageReturns >> (kGroup - 1);
    // The common group: every line that ends in it is plain and ends with CR LF, so only the
    // lines themselves are left to look at, and most of them only as bits.
    const bool groupPlain = !lineUnplain && bits.unplain == 0 && (bits.lineFeeds & ~crBefore) == 0;
    if (groupPlain && (bits.lineFeeds & (bits.lineFeeds - 1)) != 0) {
      // The first line may have started in an earlier group.
      if (!takeLineTo(group + std::countr_zero(bits.lineFeeds))) return taken();
      if (takeInnerLines(dst + group, bits.lineFeeds, state, copyOpen ? copy : nullptr)) {
        run.lines += static_cast<std::uint64_t>(countBits(bits.lineFeeds)) - 1;
        lineStart = group + kGroup - std::countl_zero(bits.lineFeeds);
        continue;
      }
      bits.lineFeeds &= bits.lineFeeds - 1;
    }
    while (bits.lineFeeds) {
      const std::size_t end = group + std::countr_zero(bits.lineFeeds);  // the line feed
      bits.lineFeeds &= bits.lineFeeds - 1;
      if (!groupPlain) {
        // Unplain units of this group before the line feed and from the line's start on.
        const std::size_t from = lineStart > group ? lineStart - group : 0;
        const std::size_t to = end - group;
        const std::uint64_t upTo = to == 0 ? 0 : (~std::uint64_t{0} >> (kGroup - to));
        const std::uint64_t inLine = bits.unplain & upTo & (~std::uint64_t{0} << from);
        if (lineUnplain || inLine != 0) return taken();
        if (end == lineStart || dst[end - 1] != '\r') return taken();  // a lone LF
      }
      if (!takeLineTo(end)) return taken();
    }
    // The line under way goes on into the next group.
    const std::size_t from = lineStart > group ? lineStart - group : 0;
    if (from < kGroup && (bits.unplain >> from) != 0) lineUnplain = true;
  }
  return taken();
}

}  // namespace

PlainLineRun takePlainLines(std::u16string_view lines, char* dst, ResplitState* state) {
  return takeLines(lines.size(), dst, state,
                   [&](std::size_t group) { return narrowGroup(lines.data() + group, dst + group); });
}

PlainLineRun takePlainLines(std::u16string_view lines, char* dst, ResplitCopy& copy) {
  copy = {};
  return takeLines(
      lines.size(), dst, nullptr,
      [&](std::size_t group) { return narrowGroup(lines.data() + group, dst + group); }, &copy);
}

PlainLineRun takeResplitUnchangedLines(std::string_view lines, ResplitState& state) {
  return takeLines(lines.size(), lines.data(), &state,
                   [&](std::size_t group) { return bytesGroup(lines.data() + group); });
}

}  // namespace lexdraft
