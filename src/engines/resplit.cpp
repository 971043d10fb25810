#include "engines/resplit.h"

#include "resplit_lines.h"

#include "plain_line_runs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundations/byte_chunks.h"
#include "foundations/codecs.h"
#include "foundations/utf16_search.h"
#include "foundations/utf8.h"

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
  if constexpr (std::is_same_v<Char, char>) {
    return s.find(ascii) != View<Char>::npos;
  } else {
    // The first character is looked for eight units at a time.
    for (std::size_t pos = findUnit(s, 0, static_cast<char16_t>(ascii[0])); pos < s.size();
         pos = findUnit(s, pos + 1, static_cast<char16_t>(ascii[0])))
      if (sameAt(s, pos, ascii)) return true;
    return false;
  }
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

// Cuts a long MTEXT value of n units into chunks. unitsFrom(first) gives the units from first on
// as a function of their position (an ASCII character as itself), for the nine that end the
// chunk under way; writeChunk(at, length) writes the value's units from at.
template <class UnitsFrom, class WriteChunk>
void cutIntoChunks(ResplitState& state, ResplitTarget& out, std::size_t n, UnitsFrom&& unitsFrom,
                   WriteChunk&& writeChunk) {
  state.chunkStart = 1;
  for (;;) {
    state.chunkLen = kChunkLength;
    const std::size_t at = state.chunkStart - 1;  // 0-based start of the chunk
    const auto unitAt = unitsFrom(at + kFirstEscapeOffset - 1);
    auto sameAt = [&](std::size_t pos, std::string_view ascii) {
      if (pos > n || n - pos < ascii.size()) return false;
      for (std::size_t i = 0; i < ascii.size(); ++i)
        if (unitAt(pos + i) != static_cast<unsigned char>(ascii[i])) return false;
      return true;
    };
    for (std::size_t k = kFirstEscapeOffset; k <= kLastEscapeOffset; ++k) {
      if (sameAt(at + k, "\\U+")) state.chunkLen = k;
    }
    if (sameAt(at + kLastEscapeOffset, "\\P") || sameAt(at + kLastEscapeOffset, "\\L") ||
        sameAt(at + kLastEscapeOffset, "^I")) {
      state.chunkLen = kLastEscapeOffset;
    }
    if (state.chunkStart + state.chunkLen > n) {
      state.chunkLen = n - state.chunkStart + 1;
      writeCode(out, "  1");
      writeChunk(at, state.chunkLen);
      return;
    }
    // A character above U+FFFF stays whole in one chunk.
    const char16_t last = unitAt(at + state.chunkLen - 1);
    const char16_t after = unitAt(at + state.chunkLen);
    if (last >= 0xD800 && last <= 0xDBFF && after >= 0xDC00 && after <= 0xDFFF) --state.chunkLen;
    writeCode(out, "  3");
    writeChunk(at, state.chunkLen);
    state.chunkStart += state.chunkLen;
  }
}

template <class Char, class WriteChunk>
void writeChunks(ResplitState& state, ResplitTarget& out, View<Char> value,
                 WriteChunk&& writeChunk) {
  using Unit = std::make_unsigned_t<Char>;
  auto unitAt = [&](std::size_t pos) {
    return static_cast<char16_t>(static_cast<Unit>(value[pos]));
  };
  cutIntoChunks(
      state, out, value.size(), [&](std::size_t) { return unitAt; }, writeChunk);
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
        writeChunks(state, out, line, [&](std::size_t at, std::size_t length) {
          writeValue(out, line.substr(at, length));
        });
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

bool keepsEveryByte(const CodePage& ansi) {
  if (!ansi.isSingleByte()) return false;
  std::string bytes;
  for (int b = 0; b < 0x100; ++b) bytes.push_back(static_cast<char>(b));
  std::u16string text = ansi.decode(bytes);
  if (text.size() != bytes.size()) return false;
  for (char16_t u : text)
    if (u >= 0xD800 && u <= 0xDFFF) return false;
  return ansi.encode(text) == bytes;
}

// A UTF-8 drawing's line that comes back as it is from decoding and encoding again (well formed,
// without NUL) and that is not cut into chunks, which count UTF-16 code units: it is handled as
// bytes. A value longer than a chunk in bytes may be cut, so it is decoded.
bool keepsUtf8Line(const ResplitState& state, const ResplitTarget& target, std::string_view line) {
  if (!isUtf8Version(target.ver)) return false;
  if (state.held1 && line.size() > kChunkLength) return false;
  return line.find('\0') == std::string_view::npos && (target.wellFormedUtf8 || isValidUtf8(line));
}

// The units from first on where a chunk may be cut or an escape begin, as writeChunks looks at
// them: an ASCII character as itself, another character of the BMP as 0x100, a pair's two units
// as D800 and DC00; and where each unit's character starts (none for a pair's second unit, where
// no chunk is cut).
struct UnitWindow {
  static constexpr std::size_t kSize = 9;
  std::size_t first = 0;
  char16_t units[kSize] = {};
  std::size_t starts[kSize] = {};
  char16_t at(std::size_t unit) const { return units[unit - first]; }
};

UnitWindow windowFrom(Utf8UnitCursor cursor, std::size_t first) {
  UnitWindow window;
  window.first = first;
  auto put = [&](std::size_t unit, char16_t value, std::size_t start) {
    if (unit >= first && unit < first + UnitWindow::kSize) {
      window.units[unit - first] = value;
      window.starts[unit - first] = start;
    }
  };
  for (cursor.moveTo(first); !cursor.atEnd() && cursor.unit() < first + UnitWindow::kSize;
       cursor.step()) {
    const unsigned char lead = cursor.lead();
    if (lead >= 0xF0) {
      put(cursor.unit(), 0xD800, cursor.byte());
      put(cursor.unit() + 1, 0xDC00, std::string_view::npos);
    } else {
      put(cursor.unit(), lead < 0x80 ? lead : 0x100, cursor.byte());
    }
  }
  return window;
}

// Cuts a well-formed UTF-8 value of n units as its units are and writes the bytes they were read
// as.
void writeUtf8Chunks(ResplitState& state, ResplitTarget& out, std::string_view bytes,
                     std::size_t n) {
  Utf8UnitCursor cursor(bytes);  // at the chunk under way
  UnitWindow window;
  cutIntoChunks(
      state, out, n,
      [&](std::size_t first) {
        window = windowFrom(cursor, first);
        return [&](std::size_t pos) { return window.at(pos); };
      },
      [&](std::size_t at, std::size_t length) {
        const std::size_t from = cursor.byte();
        const std::size_t end = at + length;
        const std::size_t to = end == n ? bytes.size() : window.starts[end - window.first];
        out.target.writeLine(bytes.substr(from, to - from));
        cursor.setTo(at + length, to);
      });
}

// The value after an MTEXT object's "  1" in a UTF-8 drawing, well formed and without NUL: its
// chunks are cut by UTF-16 units and written as the bytes they were read as.
void handleUtf8TextValue(ResplitState& state, ResplitTarget& out, std::string_view bytes) {
  if (startsWithAcdbAnyCase(bytes)) state.inMText = sameAs(bytes, "AcDbMText");
  const std::size_t units = bytes.size() > kChunkLength ? utf16Length(bytes) : bytes.size();
  if (units > kChunkLength && !contains(bytes, "OPEN:")) {
    writeUtf8Chunks(state, out, bytes, units);
  } else {
    writeCode(out, "  1");
    writeValue(out, bytes);
  }
  state.held1 = false;
}

// Every line but the common one; kept apart so that the common one costs a few instructions.
[[gnu::noinline]] void resplitOtherLine(ResplitState& state, ResplitTarget& target,
                                        std::string_view line, bool plain) {
  if (plain || target.bytesAreCharacters || keepsUtf8Line(state, target, line)) {
    handleDecodedLine<char>(state, target, line);
  } else {
    if (isUtf8Version(target.ver) && state.held1 && !state.held3 &&
        line.find('\0') == std::string_view::npos && (target.wellFormedUtf8 || isValidUtf8(line))) {
      handleUtf8TextValue(state, target, line);
      return;
    }
    handleDecodedLine<char16_t>(
        state, target, decodeDrawingTextReusing(line, target.ver, target.ansi, target.decoded));
  }
}

}  // namespace

ResplitTarget resplitTargetFor(AnsiLineWriter& target, std::int32_t ver, const CodePage& ansi) {
  ResplitTarget out{
      LineBuffer(target), ver, ansi, isUtf8Version(ver) || keepsAscii(ansi), {}, {}, false, false,
      {}, {}, false};
  out.cutByBytes = !isUtf8Version(ver) && ansi.isMultiByte();
  out.bytesAreCharacters = !isUtf8Version(ver) && out.asciiAsIs && keepsEveryByte(ansi);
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

void resplitLines(ResplitState& state, ResplitTarget& target, std::string_view lines) {
  while (!lines.empty()) {
    if (target.asciiAsIs && !state.held1 && !state.held3) {
      const PlainLineRun run = takeResplitUnchangedLines(lines, state);
      if (run.lines > 0) {
        target.target.appendLines(lines.substr(0, run.units));
        lines.remove_prefix(run.units);
        continue;
      }
    }
    const std::size_t end = lines.find('\n');
    std::string_view line = lines.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    resplitLine(state, target, line);
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
  }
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
