#include "engines/resplit.h"

#include "resplit_lines.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundations/byte_chunks.h"
#include "foundations/codecs.h"

namespace lexdraft {
namespace {

// Positions after a chunk's start where an escape or a two-character code may begin.
constexpr std::size_t kFirstEscapeOffset = 248;
constexpr std::size_t kLastEscapeOffset = 253;

template <class Char>
using View = std::basic_string_view<Char>;

template <class Char>
bool sameAt(View<Char> s, std::size_t pos, std::string_view ascii) {
  if (pos > s.size() || s.size() - pos < ascii.size()) return false;
  for (std::size_t i = 0; i < ascii.size(); ++i) {
    if (static_cast<char16_t>(s[pos + i]) != static_cast<unsigned char>(ascii[i])) return false;
  }
  return true;
}

template <class Char>
bool sameAs(View<Char> s, std::string_view ascii) {
  return s.size() == ascii.size() && sameAt(s, 0, ascii);
}

template <class Char>
bool startsWithAcdbAnyCase(View<Char> s) {
  if (s.size() < 4) return false;
  static constexpr char kLower[] = "acdb";
  for (std::size_t i = 0; i < 4; ++i) {
    char16_t c = static_cast<char16_t>(s[i]);
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    if (c != static_cast<char16_t>(kLower[i])) return false;
  }
  return true;
}

template <class Char>
bool hasNonSpace(View<Char> s) {
  for (Char c : s)
    if (c != Char(' ')) return true;
  return false;
}

template <class Char>
bool contains(View<Char> s, std::string_view ascii) {
  for (std::size_t pos = 0; pos + ascii.size() <= s.size(); ++pos)
    if (sameAt(s, pos, ascii)) return true;
  return false;
}

void writeCode(ResplitTarget& out, std::string_view ascii) {
  out.target.writeLine(ascii);
}
// Lines of plain ASCII bytes are their own characters in every version.
void writeValue(ResplitTarget& out, std::string_view plainBytes) {
  out.target.writeLine(plainBytes);
}
void writeValue(ResplitTarget& out, std::u16string_view text) {
  out.encoded.clear();
  appendEncodedDrawingText(text, out.ver, out.ansi, out.encoded);
  out.target.writeLine(out.encoded);
}

template <class Char>
void writeChunks(ResplitState& state, ResplitTarget& out, View<Char> value) {
  const std::size_t n = value.size();
  state.chunkStart = 1;
  for (;;) {
    state.chunkLen = kChunkLength;
    const std::size_t at = state.chunkStart - 1;  // 0-based start of the chunk
    for (std::size_t k = kFirstEscapeOffset; k <= kLastEscapeOffset; ++k) {
      if (sameAt(value, at + k, "\\U+")) state.chunkLen = k;
    }
    if (sameAt(value, at + kLastEscapeOffset, "\\P") ||
        sameAt(value, at + kLastEscapeOffset, "\\L") ||
        sameAt(value, at + kLastEscapeOffset, "^I")) {
      state.chunkLen = kLastEscapeOffset;
    }
    if (state.chunkStart + state.chunkLen > n) {
      state.chunkLen = n - state.chunkStart + 1;
      writeCode(out, "  1");
      writeValue(out, value.substr(at, state.chunkLen));
      return;
    }
    if constexpr (std::is_same_v<Char, char16_t>) {
      // A character above U+FFFF stays whole in one chunk.
      char16_t last = value[at + state.chunkLen - 1];
      char16_t after = value[at + state.chunkLen];
      if (last >= 0xD800 && last <= 0xDBFF && after >= 0xDC00 && after <= 0xDFFF) --state.chunkLen;
    }
    writeCode(out, "  3");
    writeValue(out, value.substr(at, state.chunkLen));
    state.chunkStart += state.chunkLen;
  }
}

// Where a value is cut by bytes; none when it fits in one chunk.
template <class Char>
void findByteCuts(ResplitTarget& out, View<Char> value) {
  if constexpr (std::is_same_v<Char, char16_t>) {
    out.cuts = chunkCutsByBytes(value, out.ansi);
  } else {
    out.cuts.clear();
    if (value.size() <= kMaxChunkBytes) return;  // ASCII: a byte a character
    out.widened.assign(value.begin(), value.end());
    out.cuts = chunkCutsByBytes(out.widened, out.ansi);
  }
}

template <class Char>
void writeByteChunks(ResplitTarget& out, View<Char> value) {
  std::size_t from = 0;
  for (std::size_t cut : out.cuts) {
    writeCode(out, "  3");
    writeValue(out, value.substr(from, cut - from));
    from = cut;
  }
  writeCode(out, "  1");
  writeValue(out, value.substr(from));
}

template <class Char>
void handleDecodedLine(ResplitState& state, ResplitTarget& out, View<Char> line) {
  if (startsWithAcdbAnyCase(line)) state.inMText = sameAs(line, "AcDbMText");
  if (state.held3) {
    writeCode(out, "  3");
    // Extraction left an empty line where it joined an MTEXT chunk to the value after it; a
    // group-3 value elsewhere is a value of its own and comes back as it is.
    if (!state.inMText || hasNonSpace(line)) {
      writeValue(out, line);
    } else {
      writeCode(out, "");
    }
    // The line was the group's value, even when it reads like a group code ("  3" as a prompt).
    state.held3 = false;
    return;
  }
  if (state.held1) {
    bool longValue = line.size() > kChunkLength;
    if (out.cutByBytes) {
      findByteCuts(out, line);
      longValue = !out.cuts.empty();
    }
    if (longValue && !contains(line, "OPEN:")) {
      if (out.cutByBytes) {
        writeByteChunks(out, line);
      } else {
        writeChunks(state, out, line);
      }
    } else {
      writeCode(out, "  1");
      writeValue(out, line);
    }
    state.held1 = false;
    return;
  }
  if (state.inMText && sameAs(line, "  1")) {
    state.held1 = true;
  } else if (sameAs(line, "  3")) {
    state.held3 = true;
  } else {
    writeValue(out, line);
  }
}

// A line that is "  1", "  3" or a subclass marker line.
bool mayChangeState(std::string_view line) {
  if (line.size() == 3) return line == "  1" || line == "  3";
  return startsWithAcdbAnyCase(line);
}

// Bytes 01 to 7F only, and with noLineFeed no 0A either. Eight bytes at a time, then one at a
// time.
bool isPlainAscii(std::string_view bytes, bool noLineFeed = false) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kTops = 0x8080808080808080;
  constexpr std::uint64_t kLineFeeds = 0x0A0A0A0A0A0A0A0A;
  auto hasZeroByte = [&](std::uint64_t w) { return (w - kOnes) & ~w & kTops; };
  std::uint64_t bad = 0;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, bytes.data() + i, 8);
    bad |= (w & kTops) | hasZeroByte(w);
    if (noLineFeed) bad |= hasZeroByte(w ^ kLineFeeds);
  }
  for (; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    bad |= static_cast<unsigned char>(b - 1) >= 0x7F || (noLineFeed && b == '\n');
  }
  return bad == 0;
}

// Whether the code page gives bytes 01 to 7F the characters of the same value, as every code page
// in use as an ANSI code page does.
bool keepsAscii(const CodePage& ansi) {
  std::string bytes;
  for (int b = 1; b < 0x80; ++b) bytes.push_back(static_cast<char>(b));
  std::u16string text = ansi.decode(bytes);
  if (text.size() != bytes.size()) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (text[i] != static_cast<char16_t>(bytes[i])) return false;
  return ansi.encode(text) == bytes;
}

// Every line but the common one; kept apart so that the common one costs a few instructions.
[[gnu::noinline]] void resplitOtherLine(ResplitState& state, ResplitTarget& target,
                                        std::string_view line, bool plain) {
  if (plain) {
    handleDecodedLine<char>(state, target, line);
  } else {
    target.decoded.clear();
    appendDecodedDrawingText(line, target.ver, target.ansi, target.decoded);
    handleDecodedLine<char16_t>(state, target, target.decoded);
  }
}

}  // namespace

ResplitTarget resplitTargetFor(AnsiLineWriter& target, std::int32_t ver, const CodePage& ansi) {
  ResplitTarget out{
      LineBuffer(target), ver, ansi, isUtf8Version(ver) || keepsAscii(ansi), {}, {}, false, {}, {}};
  out.cutByBytes = !isUtf8Version(ver) && ansi.isMultiByte();
  return out;
}

bool resplitCopiesUnchanged(const ResplitState& state, const ResplitTarget& target,
                            std::string_view line) {
  return !state.held3 && !state.held1 && target.asciiAsIs &&
         isPlainAscii(line, /*noLineFeed=*/true) && !mayChangeState(line);
}

void resplitLine(ResplitState& state, ResplitTarget& target, std::string_view line) {
  const bool plain = target.asciiAsIs && isPlainAscii(line);
  if (plain && !state.held3 && !state.held1 && !mayChangeState(line)) {
    target.target.writeLine(line);  // the common line, between the objects' texts
    return;
  }
  resplitOtherLine(state, target, line, plain);
}

void resplitMText(AnsiLineReader& intermediate, AnsiLineWriter& target, std::int32_t ver,
                  const CodePage& ansi) {
  ResplitState state;
  ResplitTarget out = resplitTargetFor(target, ver, ansi);
  std::string_view line;
  while (intermediate.next(line)) resplitLine(state, out, line);
  out.target.flush();
}

}  // namespace lexdraft
