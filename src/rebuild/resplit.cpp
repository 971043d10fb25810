/*
 * Copies a drawing line by line and cuts the long group 1 values of its AcDbMText sections into
 * group 3 chunks closed by a final group 1. A group code and its value stand on successive lines,
 * so resplitLine holds back a "  1" or "  3" line in ResplitState until the next line shows how to
 * write it. Lines handled as raw bytes and lines decoded to UTF-16 share that one state, so a code
 * and its value may take different paths. The lines must therefore arrive in file order.
 */
#include "rebuild/resplit.h"

#include <string>
#include <string_view>
#include <type_traits>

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
  // The position is tested first because s.size() - pos would wrap around past the end, and
  // writeChunks does ask for such positions near the end of a value.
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
  // Adding on the left keeps a view shorter than ascii out of the loop; a subtraction would wrap
  // around.
  for (std::size_t pos = 0; pos + ascii.size() <= s.size(); ++pos)
    if (sameAt(s, pos, ascii)) return true;
  return false;
}

// The drawing lines of the target. Lines of plain ASCII bytes are their own characters in every
// version, so they go out as they were read; other text is encoded for the version.
class TargetLines {
 public:
  TargetLines(AnsiLineWriter& target, std::int32_t ver, const CodePage& ansi)
      : target_(target), ver_(ver), ansi_(ansi) {}
  void code(std::string_view ascii) { target_.writeLine(ascii); }
  void value(std::string_view plainBytes) { target_.writeLine(plainBytes); }
  void value(std::u16string_view text) {
    // appendCodificar adds to the buffer, so the previous line has to be cleared first.
    buffer_.clear();
    appendCodificar(text, ver_, ansi_, buffer_);
    target_.writeLine(buffer_);
  }

 private:
  AnsiLineWriter& target_;
  std::int32_t ver_;
  const CodePage& ansi_;
  std::string buffer_;
};

template <class Char>
void writeChunks(ResplitState& state, TargetLines& out, View<Char> value) {
  const std::size_t n = value.size();
  state.chunkStart = 1;
  for (;;) {
    state.chunkLen = kChunkLength;
    const std::size_t at = state.chunkStart - 1;  // 0-based start of the chunk
    // The largest matching offset wins. An escape at offset 250 sets the length to 250: offsets 0
    // to 249 go out and the escape opens the next chunk, with chunkStart moving from 1 to 251.
    for (std::size_t k = kFirstEscapeOffset; k <= kLastEscapeOffset; ++k) {
      if (sameAt(value, at + k, "\\U+")) state.chunkLen = k;
    }
    if (sameAt(value, at + kLastEscapeOffset, "\\P") ||
        sameAt(value, at + kLastEscapeOffset, "\\L") ||
        sameAt(value, at + kLastEscapeOffset, "^I")) {
      state.chunkLen = kLastEscapeOffset;
    }
    // True when the rest fits, an exact fit included. With n = 300 and chunkStart = 251, a chunk
    // of 50 or more takes everything, and chunkLen becomes 50.
    if (state.chunkStart + state.chunkLen > n) {
      state.chunkLen = n - state.chunkStart + 1;
      out.code("  1");
      out.value(value.substr(at, state.chunkLen));
      return;
    }
    if constexpr (std::is_same_v<Char, char16_t>) {
      // A character above U+FFFF stays whole in one chunk.
      char16_t last = value[at + state.chunkLen - 1];
      // In range, because the test above leaves at least one character after this chunk.
      char16_t after = value[at + state.chunkLen];
      if (last >= 0xD800 && last <= 0xDBFF && after >= 0xDC00 && after <= 0xDFFF) --state.chunkLen;
    }
    out.code("  3");
    out.value(value.substr(at, state.chunkLen));
    state.chunkStart += state.chunkLen;
  }
}

template <class Char>
void resplitLine(ResplitState& state, TargetLines& out, View<Char> line) {
  if (startsWithAcdbAnyCase(line)) state.inMText = sameAs(line, "AcDbMText");
  // held3 is 1 after a "  3" line and 2 once the current value has been written; the 2 keeps the
  // last branch from writing that value a second time.
  if (state.held3 == 1) {
    out.code("  3");
    if (hasNonSpace(line)) {
      out.value(line);
    } else {
      out.code("");
    }
    state.held3 = 2;
  }
  if (state.held1) {
    // A long value that contains "OPEN:" is kept whole under its group 1 code.
    if (line.size() > kChunkLength && !contains(line, "OPEN:")) {
      writeChunks(state, out, line);
      state.held3 = 2;
    } else if (line.size() > kChunkLength) {
      out.code("  1");
      out.value(line);
      state.held3 = 2;
    } else {
      // Only the code goes out here; the short value is left to the branches below.
      out.code("  1");
      state.held3 = 0;
    }
    state.held1 = false;
  }
  if (state.inMText && sameAs(line, "  1")) {
    state.held1 = true;
  } else if (sameAs(line, "  3")) {
    state.held3 = 1;
  } else if (state.held3 == 0) {
    out.value(line);
  }
  if (state.held3 == 2) state.held3 = 0;
}

// Bytes 01 to 7F only.
bool isPlainAscii(std::string_view bytes) {
  bool plain = true;
  // Subtracting 1 turns byte 00 into FF, so one comparison rejects 00 as well as 80 to FF, while
  // 7F becomes 7E and passes. An empty line counts as plain.
  for (unsigned char b : bytes) plain &= static_cast<unsigned char>(b - 1) < 0x7F;
  return plain;
}

// Whether the code page gives bytes 01 to 7F the characters of the same value, as every code page
// in use as an ANSI code page does.
bool keepsAscii(const CodePage& ansi) {
  std::string bytes;
  for (int b = 1; b < 0x80; ++b) bytes.push_back(static_cast<char>(b));
  // Both directions are checked, since lines that skip decoding skip encoding too.
  std::u16string text = ansi.decode(bytes);
  if (text.size() != bytes.size()) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (text[i] != static_cast<char16_t>(bytes[i])) return false;
  return ansi.encode(text) == bytes;
}

}  // namespace

void resplitMText(AnsiLineReader& intermediate, AnsiLineWriter& target, std::int32_t ver,
                  const CodePage& ansi) {
  ResplitState state;
  TargetLines out(target, ver, ansi);
  const bool asciiAsIs = isUtf8Version(ver) || keepsAscii(ansi);
  std::u16string decoded;
  std::string_view line;
  while (intermediate.next(line)) {
    if (asciiAsIs && isPlainAscii(line)) {
      resplitLine<char>(state, out, line);
    } else {
      decoded.clear();
      appendDecodificar(line, ver, ansi, decoded);
      resplitLine<char16_t>(state, out, decoded);
    }
  }
}

}  // namespace lexdraft
