#include "engines/merge.h"

#include "identifiers.h"
#include "merge_lines.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "foundations/codecs.h"
#include "foundations/error.h"
#include "foundations/utf16_search.h"
#include "foundations/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lexdraft {
namespace {

bool isHighSurrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// Drawings up to AC1018 in a code page whose upper half is Latin-1 (windows-1252) get every
// character below U+0100 back as the byte of its value, as they always have.
bool writesLatin1Bytes(const MergeContext& context) {
  return !isUtf8Version(context.ver) && context.ansi.keepsLatin1UpperHalf();
}

// Segment texts and lines without identifiers. UTF-8 drawings can hold every character, and
// escapes there would reach every reader that does not decode them in names as "\U+5E03...", so
// only older drawings get them: with a Latin-1 upper half for every character above U+00FF, in
// any other code page for the characters it lacks.
void appendText(const MergeContext& context, std::u16string_view text, std::string& out) {
  // Most drawing lines are short and ASCII, which every version writes as it is: copy that run.
  const bool latin1 = writesLatin1Bytes(context);
  const char16_t limit = latin1 ? 0x100 : 0x80;
  const std::size_t n = text.size();
  const std::size_t start = out.size();
  out.resize(start + n);
  char* const dst = out.data() + start;
  std::size_t i = 0;
#if defined(__SSE2__)
  // Eight units at a time: all eight are written, those before the first one not copied kept
  // (two mask bits a unit).
  const __m128i beyond = _mm_set1_epi16(static_cast<short>(~(limit - 1)));
  const __m128i zero = _mm_setzero_si128();
  while (i + 8 <= n) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(units, units));
    const __m128i stops = _mm_or_si128(
        _mm_cmpeq_epi16(units, zero),
        _mm_xor_si128(_mm_cmpeq_epi16(_mm_and_si128(units, beyond), zero), _mm_set1_epi16(-1)));
    const unsigned stop = static_cast<unsigned>(_mm_movemask_epi8(stops));
    if (stop != 0) {
      i += static_cast<std::size_t>(std::countr_zero(stop)) / 2;
      break;
    }
    i += 8;
  }
#endif
  for (; i < n; ++i) {
    char16_t u = text[i];
    if (static_cast<char16_t>(u - 1) >= limit - 1) break;  // NUL, or beyond the copied range
    dst[i] = static_cast<char>(u);
  }
  out.resize(start + i);
  if (i == n) return;
  if (isUtf8Version(context.ver)) {
    appendEncodedDrawingText(text.substr(i), context.ver, context.ansi, out);
  } else if (latin1) {
    appendEscapedNonLatin1Bytes(text.substr(i), out);
  } else {
    context.ansi.appendEncodedOrEscaped(text.substr(i), out);
  }
}

// Characters of a marker line are encoded one at a time, so a NUL (which ends what
// encodeDrawingText encodes for UTF-8 drawings) drops only itself. Encoding a run at once keeps
// surrogate pairs whole.
void appendMarkerCharacters(const MergeContext& context, std::u16string_view text,
                            std::string& out) {
  if (!isUtf8Version(context.ver)) {
    appendEncodedDrawingText(text, context.ver, context.ansi, out);
    return;
  }
  for (;;) {
    std::size_t nul = findUnit(text, 0, u'\0');
    appendEncodedDrawingText(text.substr(0, nul), context.ver, context.ansi, out);
    if (nul == text.size()) return;
    text.remove_prefix(nul + 1);
  }
}

bool isFontNameEnd(std::u16string_view c) {
  return c.size() == 1 && (c[0] == u'|' || c[0] == u';' || c[0] == u'\\');
}

// Appends one character of a marker line under font replacement. c is one character: one code
// unit, or the two of a surrogate pair; next is the code unit after it (0 at the end of the line).
void replaceFontCode(MergeState& state, const MergeContext& context, std::u16string_view c,
                     char16_t next, std::string& out) {
  const bool escapedBackslash = state.afterEscapingBackslash;
  state.afterEscapingBackslash = c == u"\\" && !escapedBackslash;
  if (state.fontStep > 0) {
    ++state.fontStep;
    if (state.fontStep == 2) {
      // The "f" of "\f"; an SHX code's "F" becomes one too, since the new font is no SHX font.
      appendMarkerCharacters(context, u"f", out);
    } else if (state.fontStep == 3) {
      appendEncodedDrawingText(context.replacementFont, context.ver, context.ansi, out);
      if (context.fontChanges) ++context.fontChanges->fontCodes;
    } else if (isFontNameEnd(c)) {
      state.fontStep = 0;
      appendMarkerCharacters(context, c, out);
    }
  } else {
    appendMarkerCharacters(context, c, out);
  }
  // "\\F" is a backslash and an F, not a code.
  if (c == u"\\" && (next == u'f' || (next == u'F' && !escapedBackslash))) state.fontStep = 1;
}

// Appends formatting codes as the skeleton's own are written, font replacement included.
void appendCodes(MergeState& state, const MergeContext& context, std::u16string_view codes,
                 std::string& out) {
  if (context.replacementFont.empty()) {
    appendMarkerCharacters(context, codes, out);
    return;
  }
  const std::size_t n = codes.size();
  for (std::size_t p = 0; p < n;) {
    std::size_t length =
        isHighSurrogate(codes[p]) && p + 1 < n && isLowSurrogate(codes[p + 1]) ? 2 : 1;
    char16_t next = p + length < n ? codes[p + length] : u'\0';
    replaceFontCode(state, context, codes.substr(p, length), next, out);
    p += length;
  }
}

// Appends the text of the identifier "##" + characters + "##", wherever it stands in the
// translated file; nothing when the file has none. Codes within it go out as the skeleton's do.
void findSegmentText(MergeState& state, const MergeContext& context, TextLookup& texts,
                     std::u16string_view characters, std::string& out) {
  if (!texts.find(characters, state.segment)) return;
  const std::u16string_view text = state.segment;
  std::size_t at = 0;
  for (const auto& [begin, end] : texts.codeStretches()) {
    appendText(context, text.substr(at, begin - at), out);
    appendCodes(state, context, text.substr(begin, end - begin), out);
    at = end;
  }
  appendText(context, text.substr(at), out);
}

}  // namespace

void mergeLine(MergeState& state, const MergeContext& context, TextLookup& texts,
               std::u16string_view line, std::string& out) {
  if (!containsDoubleHash(line)) {
    if (line.size() == 1 && line[0] == u' ') return;  // an empty drawing line
    if (line.size() == 7 && line == u"\\U+0020") {
      out.push_back(' ');  // a drawing line of one space, kept apart from the empty ones
      return;
    }
    appendText(context, line, out);
    return;
  }
  const bool replacing = !context.replacementFont.empty();
  const std::size_t n = line.size();
  if (!replacing) {
    // Only identifiers matter: the characters between them go out as they are.
    std::size_t runStart = 0;
    for (std::size_t p = findUnit(line, 0, u'#'); p < n; p = findUnit(line, p, u'#')) {
      if (!identifierAt(line, p)) {
        ++p;
        continue;
      }
      appendMarkerCharacters(context, line.substr(runStart, p - runStart), out);
      findSegmentText(state, context, texts, line.substr(p + 2, 6), out);
      p += kIdentifierLength;
      runStart = p;
    }
    appendMarkerCharacters(context, line.substr(runStart), out);
    return;
  }
  // Under font replacement every character goes through replaceFontCode, which follows the codes.
  std::size_t p = 0;
  while (p < n) {
    if (identifierAt(line, p)) {
      findSegmentText(state, context, texts, line.substr(p + 2, 6), out);
      p += kIdentifierLength;
      continue;
    }
    std::size_t length =
        isHighSurrogate(line[p]) && p + 1 < n && isLowSurrogate(line[p + 1]) ? 2 : 1;
    char16_t next = p + length < n ? line[p + length] : u'\0';
    replaceFontCode(state, context, line.substr(p, length), next, out);
    p += length;
  }
}

bool appendTextStyleFont(MergeState& state, const MergeContext& context, std::u16string_view line,
                         std::string& out) {
  switch (state.textStyles.next(line)) {
    case TextStyleLines::Kind::FontFile:
      appendText(context, context.styleFontFile, out);
      return true;
    case TextStyleLines::Kind::BigFont:
      return true;
    case TextStyleLines::Kind::Other:
      break;
  }
  return false;
}

bool appendPlainLine(const MergeContext& context, std::u16string_view line, LineBuffer& out) {
  // A unit is copied as a byte when it is 1 to 7F, or 1 to FF where appendText writes those as
  // their bytes; a "#" sends the line to the full rules. Four units at a time, then one at a time;
  // most lines that come here hold an identifier near their start, so the first unit that does
  // not go out as a byte ends the attempt.
  constexpr std::uint64_t kOnes = 0x0001000100010001;
  constexpr std::uint64_t kTops = 0x8000800080008000;
  constexpr std::uint64_t kHashes = 0x0023002300230023;
  const bool latin1 = writesLatin1Bytes(context);
  const std::uint64_t tooHigh = latin1 ? 0xFF00FF00FF00FF00 : 0xFF80FF80FF80FF80;
  const char16_t limit = latin1 ? 0x100 : 0x80;
  auto hasZeroUnit = [&](std::uint64_t w) { return (w - kOnes) & ~w & kTops; };
  const std::size_t n = line.size();
  if (n == 1 && line[0] == u' ') return false;
  if (n == 7 && line == u"\\U+0020") return false;
  char* dst = out.room(n);
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    std::uint64_t w;
    std::memcpy(&w, line.data() + i, 8);
    if (((w & tooHigh) | hasZeroUnit(w) | hasZeroUnit(w ^ kHashes)) != 0) return false;
    std::uint32_t bytes = static_cast<std::uint32_t>(
        (w & 0xFF) | ((w >> 8) & 0xFF00) | ((w >> 16) & 0xFF0000) | ((w >> 24) & 0xFF000000));
    std::memcpy(dst + i, &bytes, 4);
  }
  for (; i < n; ++i) {
    char16_t u = line[i];
    if (static_cast<char16_t>(u - 1) >= limit - 1 || u == u'#') return false;
    dst[i] = static_cast<char>(u);
  }
  out.advance(n);
  return true;
}

TextFileReport mergePair(UnicodeLineReader& skeleton, TextLookup& texts,
                         AnsiLineWriter& intermediate, const MergeContext& context) {
  LineBuffer lines(intermediate);
  mergeLines(skeleton, texts, context, lines, [](std::string_view, std::size_t) {});
  lines.flush();
  return texts.takeReport();
}

}  // namespace lexdraft
