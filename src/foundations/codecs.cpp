/*
 * Converts the text of a drawing between its stored bytes and UTF-16, and writes or resolves
 * "\U+XXXX" escapes. The drawing version decides the encoding: UTF-8 where isUtf8Version says so,
 * otherwise the ansi code page passed in. Decoding and encoding leave escapes untouched, so
 * resolving them is a separate step for the caller. The functions that return a string wrap those
 * that append to one, and no state is kept between calls.
 */
#include "foundations/codecs.h"

#include <cstring>

#include "foundations/error.h"
#include "foundations/utf8.h"
#include "foundations/utf16_search.h"

namespace lexdraft {
namespace {

int hexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// A pair of hexadecimal digits (one at the end of a text); -1 when empty or not hexadecimal.
int hexPair(std::u16string_view digits) {
  if (digits.empty()) return -1;
  // Each digit shifts the value by four bits: "4E" gives 4 * 16 + 14 = 78. A lone "3" gives 3.
  int value = 0;
  for (char16_t c : digits) {
    int v = hexValue(c);
    if (v < 0) return -1;
    value = value * 16 + v;
  }
  return value;
}

// Looks at the three opening characters only, with a capital U; the digits are checked by the
// caller.
bool startsEscape(std::u16string_view text, std::size_t i) {
  return i + 2 < text.size() && text[i] == u'\\' && text[i + 1] == u'U' && text[i + 2] == u'+';
}

}  // namespace

void appendDecodedDrawingText(std::string_view bytes, std::int32_t ver, const CodePage& ansi,
                              std::u16string& out) {
  if (isUtf8Version(ver)) {
    // UTF-8 text ends at its first NUL. Without one, find returns npos and substr keeps
    // everything. The ansi branch passes NULs on to the code page.
    appendDecodedUtf8(bytes.substr(0, bytes.find('\0')), out);
  } else {
    ansi.appendDecoded(bytes, out);
  }
}

std::u16string_view decodeDrawingTextReusing(std::string_view bytes, std::int32_t ver,
                                             const CodePage& ansi, std::u16string& room) {
  if (isUtf8Version(ver)) {
    return decodeUtf8Reusing(bytes.substr(0, bytes.find('\0')), room);
  }
  return ansi.decodeReusing(bytes, room);
}

std::u16string decodeDrawingText(std::string_view bytes, std::int32_t ver, const CodePage& ansi) {
  std::u16string out;
  appendDecodedDrawingText(bytes, ver, ansi, out);
  return out;
}

void appendEncodedDrawingText(std::u16string_view text, std::int32_t ver, const CodePage& ansi,
                              std::string& out) {
  if (isUtf8Version(ver)) {
    // The same cut at the first NUL as in decoding, so nothing after it is written.
    appendEncodedUtf8(text.substr(0, findUnit(text, 0, u'\0')), out);
  } else {
    ansi.appendEncoded(text, out);
  }
}

std::string encodeDrawingText(std::u16string_view text, std::int32_t ver, const CodePage& ansi) {
  std::string out;
  appendEncodedDrawingText(text, ver, ansi, out);
  return out;
}

void appendResolvedUnicodeEscapes(std::u16string_view text, std::u16string& out,
                                  MalformedEscapes malformed) {
  std::size_t n = text.size();
  std::size_t p = 0;
  // Resolving never lengthens the text, as an escape of up to seven units becomes one.
  out.reserve(out.size() + n);
  while (p < n) {
    // Text up to the next backslash goes over whole.
    const std::size_t backslash = findUnit(text, p, u'\\');
    out.append(text.substr(p, backslash - p));
    p = backslash;
    if (p == n) break;
    // Only this one backslash is copied and the search resumes right after it. A doubled backslash
    // therefore protects nothing: in "\\U+0041" the second one still starts an escape.
    if (!startsEscape(text, p)) {
      out.push_back(text[p++]);
      continue;
    }
    std::u16string_view rest = text.substr(p + 3);
    int high = hexPair(rest.substr(0, 2));
    // With two digits or fewer there is no low pair, and the escape counts as malformed.
    int low = rest.size() > 2 ? hexPair(rest.substr(2, 2)) : -1;
    if (high < 0 || low < 0) {
      if (malformed == MalformedEscapes::KeepAsText) {
        // The backslash alone is copied; the rest of the malformed escape follows as ordinary
        // text.
        out.push_back(text[p++]);
        continue;
      }
      std::string shown = encodeUtf8(text.substr(p, 7));
      // Text resolved before this point has already been appended to out.
      throw Error("", 0, "malformed Unicode escape \"" + shown + "\"");
    }
    // "4E2D" gives 78 * 256 + 45 = 20013, U+4E2D. Two escapes in a row can thus restore a
    // surrogate pair.
    out.push_back(static_cast<char16_t>(high * 256 + low));
    // May step one past the end when the last escape has three digits, which the loop condition
    // allows for.
    p += 7;
  }
}

std::u16string resolveUnicodeEscapes(std::u16string_view text, MalformedEscapes malformed) {
  std::u16string out;
  appendResolvedUnicodeEscapes(text, out, malformed);
  return out;
}

std::u16string escapeNonLatin1Characters(std::u16string_view text, const CodePage& ansi) {
  std::u16string out;
  for (char16_t u : text) {
    if (u < 256) {
      char byte = static_cast<char>(u);
      // Units below 256 are taken as bytes of the ansi page and decoded one by one: E0 under
      // windows-1251 becomes U+0430.
      std::u16string c = ansi.decode(std::string_view(&byte, 1));
      out.push_back(c.size() == 1 ? c[0] : u);
    } else {
      out += u"\\U+";
      for (char ch : hexByte(u >> 8) + hexByte(u & 0xFF)) out.push_back(static_cast<char16_t>(ch));
    }
  }
  return out;
}

void appendEscapedNonLatin1Bytes(std::u16string_view text, std::string& out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // At most seven bytes a unit: write in place, then cut to what was written.
  const std::size_t start = out.size();
  // For three units, one of them above FF, 21 bytes are set aside and 9 kept. Units below 256
  // become the byte of that value, with no code page involved.
  out.resize(start + 7 * text.size());
  char* const first = out.data() + start;
  char* dst = first;
  for (char16_t u : text) {
    if (u < 256) {
      *dst++ = static_cast<char>(u);
    } else {
      const char escape[7] = {'\\',
                              'U',
                              '+',
                              kDigits[(u >> 12) & 0xF],
                              kDigits[(u >> 8) & 0xF],
                              kDigits[(u >> 4) & 0xF],
                              kDigits[u & 0xF]};
      std::memcpy(dst, escape, 7);
      dst += 7;
    }
  }
  out.resize(start + static_cast<std::size_t>(dst - first));
}

// Two digits in all cases, so 0A keeps its zero; bits above the low eight are ignored.
std::string hexByte(unsigned value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[(value >> 4) & 0xF], kDigits[value & 0xF]};
}

}  // namespace lexdraft
