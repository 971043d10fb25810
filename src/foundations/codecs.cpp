#include "foundations/codecs.h"

#include "foundations/error.h"
#include "foundations/utf8.h"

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
  int value = 0;
  for (char16_t c : digits) {
    int v = hexValue(c);
    if (v < 0) return -1;
    value = value * 16 + v;
  }
  return value;
}

bool startsEscape(std::u16string_view x, std::size_t i) {
  return i + 2 < x.size() && x[i] == u'\\' && x[i + 1] == u'U' && x[i + 2] == u'+';
}

}  // namespace

void appendDecodificar(std::string_view x, std::int32_t ver, const CodePage& ansi,
                       std::u16string& out) {
  if (isUtf8Version(ver)) {
    appendUtf8AsUtf16(x.substr(0, x.find('\0')), out);
  } else {
    ansi.appendDecoded(x, out);
  }
}

std::u16string Decodificar(std::string_view x, std::int32_t ver, const CodePage& ansi) {
  std::u16string out;
  appendDecodificar(x, ver, ansi, out);
  return out;
}

void appendCodificar(std::u16string_view x, std::int32_t ver, const CodePage& ansi,
                     std::string& out) {
  if (isUtf8Version(ver)) {
    appendUtf16AsUtf8(x.substr(0, x.find(u'\0')), out);
  } else {
    ansi.appendEncoded(x, out);
  }
}

std::string Codificar(std::u16string_view x, std::int32_t ver, const CodePage& ansi) {
  std::string out;
  appendCodificar(x, ver, ansi, out);
  return out;
}

std::u16string DecodeUTF8(std::string_view cnvUni) {
  return utf8ToUtf16(cnvUni.substr(0, cnvUni.find('\0')));
}

std::string EncodeUTF8(std::u16string_view cnvUni) {
  return utf16ToUtf8(cnvUni);
}

void appendUni(std::u16string_view x, std::u16string& out, MalformedEscapes malformed) {
  std::size_t n = x.size();
  std::size_t p = 0;
  out.reserve(out.size() + n);
  while (p < n) {
    if (!startsEscape(x, p)) {
      out.push_back(x[p++]);
      continue;
    }
    std::u16string_view rest = x.substr(p + 3);
    int high = hexPair(rest.substr(0, 2));
    int low = rest.size() > 2 ? hexPair(rest.substr(2, 2)) : -1;
    if (high < 0 || low < 0) {
      if (malformed == MalformedEscapes::KeepAsText) {
        out.push_back(x[p++]);
        continue;
      }
      std::string shown = utf16ToUtf8(x.substr(p, 7));
      throw Error("", 0, "malformed Unicode escape \"" + shown + "\"");
    }
    out.push_back(static_cast<char16_t>(high * 256 + low));
    p += 7;
  }
}

std::u16string Uni(std::u16string_view x, MalformedEscapes malformed) {
  std::u16string out;
  appendUni(x, out, malformed);
  return out;
}

std::u16string Uni2(std::u16string_view x, const CodePage& ansi) {
  std::u16string out;
  for (char16_t u : x) {
    if (u < 256) {
      char byte = static_cast<char>(u);
      std::u16string c = ansi.decode(std::string_view(&byte, 1));
      out.push_back(c.size() == 1 ? c[0] : u);
    } else {
      out += u"\\U+";
      for (char ch : Hex2(u >> 8) + Hex2(u & 0xFF)) out.push_back(static_cast<char16_t>(ch));
    }
  }
  return out;
}

void appendUni2Bytes(std::u16string_view x, std::string& out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out.reserve(out.size() + x.size());
  for (char16_t u : x) {
    if (u < 256) {
      out.push_back(static_cast<char>(u));
    } else {
      char esc[7] = {'\\',
                     'U',
                     '+',
                     kDigits[(u >> 12) & 0xF],
                     kDigits[(u >> 8) & 0xF],
                     kDigits[(u >> 4) & 0xF],
                     kDigits[u & 0xF]};
      out.append(esc, 7);
    }
  }
}

std::string Hex2(unsigned x) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[(x >> 4) & 0xF], kDigits[x & 0xF]};
}

}  // namespace lexdraft
