#include "engines/merge.h"

#include "merge_lines.h"

#include <algorithm>
#include <cstring>

#include "foundations/codecs.h"
#include "foundations/error.h"
#include "foundations/utf8.h"

namespace lexdraft {
namespace {

constexpr std::size_t kIdentifierLength = 10;  // "##", six characters, "##"
constexpr std::size_t kKeyLength = 8;          // "##" and the six characters

bool isHighSurrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// "##", a digit, five characters not looked at, "##".
bool identifierAt(std::u16string_view line, std::size_t p) {
  return p + kIdentifierLength <= line.size() && line[p] == u'#' && line[p + 1] == u'#' &&
         line[p + 8] == u'#' && line[p + 9] == u'#' && line[p + 2] >= u'0' && line[p + 2] <= u'9';
}

// Segment texts and lines without identifiers. UTF-8 drawings can hold every character, and
// escapes there would reach every reader that does not decode them in names as "\U+5E03...", so
// only older drawings get them.
void appendText(const MergeContext& context, std::u16string_view text, std::string& out) {
  // Most drawing lines are short and ASCII, which every version writes as it is: copy that run.
  const char16_t limit = isUtf8Version(context.ver) ? 0x80 : 0x100;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    char16_t u = text[i];
    if (static_cast<char16_t>(u - 1) >= limit - 1) break;  // NUL, or beyond the copied range
    out.push_back(static_cast<char>(u));
  }
  if (i == text.size()) return;
  if (isUtf8Version(context.ver)) {
    appendEncodedDrawingText(text.substr(i), context.ver, context.ansi, out);
  } else {
    appendEscapedNonLatin1Bytes(text.substr(i), out);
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
    std::size_t nul = text.find(u'\0');
    appendEncodedDrawingText(text.substr(0, nul), context.ver, context.ansi, out);
    if (nul == std::u16string_view::npos) return;
    text.remove_prefix(nul + 1);
  }
}

bool containsDoubleHash(std::u16string_view line) {
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == u'#' && line[i - 1] == u'#') return true;
  }
  return false;
}

bool isFontNameEnd(std::u16string_view c) {
  return c.size() == 1 && (c[0] == u'|' || c[0] == u';' || c[0] == u'\\');
}

// Appends one character of a marker line under font replacement. c is one character: one code
// unit, or the two of a surrogate pair; next is the code unit after it (0 at the end of the line).
void replaceFontCode(MergeState& state, const MergeContext& context, std::u16string_view c,
                     char16_t next, std::string& out) {
  if (state.fontStep > 0) {
    ++state.fontStep;
    if (state.fontStep == 2) {
      appendMarkerCharacters(context, c, out);  // the "f" of "\f"
    } else if (state.fontStep == 3) {
      appendEncodedDrawingText(context.replacementFont, context.ver, context.ansi, out);
    } else if (isFontNameEnd(c)) {
      state.fontStep = 0;
      appendMarkerCharacters(context, c, out);
    }
  } else {
    appendMarkerCharacters(context, c, out);
  }
  if (c == u"\\" && next == u'f') state.fontStep = 1;
}

// Searches the text file forward for the identifier "##" + digits and appends its segment text.
void findSegmentText(MergeState& state, const MergeContext& context, UnicodeLineReader& textFile,
                     std::u16string_view digits, std::string& out) {
  std::u16string key = u"##";
  key += digits;
  auto startsWithKey = [&](std::u16string_view line) {
    return line.size() >= kKeyLength && line.substr(0, kKeyLength) == key;
  };
  state.found = false;
  while (!startsWithKey(state.lastTextLine) && !textFile.atEnd()) {
    std::u16string_view line;
    textFile.next(line);
    state.lastTextLine.assign(line.substr(0, kKeyLength));
    if (startsWithKey(line)) {
      state.found = true;
      std::u16string_view text;
      if (!textFile.next(text)) {
        throw Error(textFile.path(), textFile.lineNumber(),
                    "the identifier line " + encodeUtf8(key) +
                        "## is the last line of the text file: its translated text is missing");
      }
      appendText(context, text, out);
    }
  }
  if (!state.found && textFile.atEnd()) {
    state.missingIdentifiers.push_back(encodeUtf8(key) + "##");
  }
}

}  // namespace

void mergeLine(MergeState& state, const MergeContext& context, UnicodeLineReader& textFile,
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
  std::size_t runStart = 0;  // plain characters not yet written (without font replacement)
  std::size_t p = 0;
  while (p < n) {
    if (identifierAt(line, p)) {
      if (!replacing) appendMarkerCharacters(context, line.substr(runStart, p - runStart), out);
      findSegmentText(state, context, textFile, line.substr(p + 2, 6), out);
      p += kIdentifierLength;
      runStart = p;
      continue;
    }
    std::size_t length =
        isHighSurrogate(line[p]) && p + 1 < n && isLowSurrogate(line[p + 1]) ? 2 : 1;
    if (replacing) {
      char16_t next = p + length < n ? line[p + length] : u'\0';
      replaceFontCode(state, context, line.substr(p, length), next, out);
    }
    p += length;
  }
  if (!replacing) appendMarkerCharacters(context, line.substr(runStart), out);
}

bool appendPlainLine(const MergeContext& context, std::u16string_view line, LineBuffer& out) {
  // A unit is copied as a byte when it is 1 to 7F (UTF-8 drawings) or 1 to FF (older ones); a "#"
  // sends the line to the full rules. Four units at a time, then one at a time.
  constexpr std::uint64_t kOnes = 0x0001000100010001;
  constexpr std::uint64_t kTops = 0x8000800080008000;
  constexpr std::uint64_t kHashes = 0x0023002300230023;
  const bool utf8 = isUtf8Version(context.ver);
  const std::uint64_t tooHigh = utf8 ? 0xFF80FF80FF80FF80 : 0xFF00FF00FF00FF00;
  const char16_t limit = utf8 ? 0x80 : 0x100;
  auto hasZeroUnit = [&](std::uint64_t w) { return (w - kOnes) & ~w & kTops; };
  const std::size_t n = line.size();
  if (n == 1 && line[0] == u' ') return false;
  if (n == 7 && line == u"\\U+0020") return false;
  char* dst = out.room(n);
  std::uint64_t bad = 0;
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    std::uint64_t w;
    std::memcpy(&w, line.data() + i, 8);
    bad |= (w & tooHigh) | hasZeroUnit(w) | hasZeroUnit(w ^ kHashes);
    std::uint32_t bytes = static_cast<std::uint32_t>(
        (w & 0xFF) | ((w >> 8) & 0xFF00) | ((w >> 16) & 0xFF0000) | ((w >> 24) & 0xFF000000));
    std::memcpy(dst + i, &bytes, 4);
  }
  for (; i < n; ++i) {
    char16_t u = line[i];
    bad |= static_cast<char16_t>(u - 1) >= limit - 1 || u == u'#';
    dst[i] = static_cast<char>(u);
  }
  if (bad != 0) return false;
  out.advance(n);
  return true;
}

std::vector<std::string> mergePair(UnicodeLineReader& skeleton, UnicodeLineReader& textFile,
                                   AnsiLineWriter& intermediate, const MergeContext& context) {
  LineBuffer lines(intermediate);
  std::vector<std::string> missing =
      mergeLines(skeleton, textFile, context, lines, [](std::string_view, std::size_t) {});
  lines.flush();
  return missing;
}

}  // namespace lexdraft
