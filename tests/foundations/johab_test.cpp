// Korean Johab, a code page of our own (ICU has none): its bytes worked out by hand from the bit
// fields of Hangul and the rows and cells of KS X 1001.
#include <gtest/gtest.h>

#include <set>

#include "foundations/byte_chunks.h"
#include "foundations/code_page.h"
#include "foundations/utf8.h"
#include "johab.h"

namespace lexdraft {
namespace {

std::string u8(std::u16string_view text) {
  return encodeUtf8(text);
}

std::string hex(std::string_view bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    out += "0123456789ABCDEF"[b >> 4];
    out += "0123456789ABCDEF"[b & 15];
  }
  return out;
}

struct JohabCase {
  const char* what;
  std::u16string text;
  std::string bytes;
};

TEST(Johab, ReadsAndWritesItsCharacters) {
  const JohabCase cases[] = {
      {"ASCII, backslash included", u"A\\~{}", "A\\~{}"},
      // 1 initial(5) medial(5) final(5); fill codes: initial 1, medial 2, final 1.
      {"\u3131+\u314F, no final: 1 00010 00011 00001", u"\uAC00", "\x88\x61"},
      {"\u314E+\u314F+\u3134: 1 10100 00011 00101", u"\uD55C", "\xD0\x65"},
      {"\u3131+\u3161+\u3139: 1 00010 11011 01001", u"\uAE00", "\x8B\x69"},
      {"the last syllable", u"\uD7A3", "\xD3\xBD"},
      {"a second byte that is a backslash", u"\uACA6", "\x89\x5C"},
      {"a consonant alone takes its initial code", u"\u3131\u314E", "\x88\x41\xD0\x41"},
      {"one that begins no syllable its final code", u"\u3133\u3140", "\x84\x44\x84\x50"},
      {"vowels alone", u"\u314F\u3163", "\x84\x61\x87\xA1"},
      // KS X 1001 row 0x21 cell 0x21 (A1A1 in EUC-KR): lead D9, first trail 31.
      {"the ideographic space from KS X 1001, not from the fill codes", u"\u3000", "\xD9\x31"},
      {"symbols of row 0x21, the second half from trail 91", u"\u00B1\u00D7\u20AC",
       "\xD9\x4E\xD9\x4F\xD9\xE6"},
      {"symbols with second bytes 5C, 7B, 7D", u"\uFFE1\u3013\u226B", "\xD9\x5C\xD9\x7B\xD9\x7D"},
      {"row 0x24 past the jamo Johab codes itself", u"\u3164", "\xDA\xD4"},
      {"row 0x28: circled one", u"\u2460", "\xDC\xE7"},
      {"hanja: the first and the last", u"\u4F3D\u8A70", "\xE0\x31\xF9\xFE"},
      {"hanja with second bytes 5C and 7B", u"\u5978\u52D8", "\xE0\x5C\xE0\x7B"},
      {"a compatibility ideograph (a second reading)", u"\uF900", "\xE0\xD0"},
  };
  const CodePage page = CodePage::open("johab");
  for (const JohabCase& c : cases) {
    EXPECT_EQ(u8(page.decode(c.bytes)), u8(c.text)) << c.what;
    EXPECT_EQ(hex(page.encode(c.text)), hex(c.bytes)) << c.what;
    std::string escaped;
    page.appendEncodedOrEscaped(c.text, escaped);
    EXPECT_EQ(hex(escaped), hex(c.bytes)) << c.what;
  }
}

TEST(Johab, BytesThatAreNoCharacterReadAsIcuReadsThemInWindows949) {
  const JohabCase cases[] = {
      {"a lead byte at the end", u"a\uFFFD", "a\x88"},
      {"a lead byte before a byte it never takes: that byte is read again", u"\uFFFD x",
       "\x88\x20x"},
      {"a lead byte before another lead byte", u"\uFFFD\uAC00", "\xE0\x88\x61"},
      {"a pair of no character is one U+FFFD", u"\uFFFDx", "\x84\x63x"},
      {"the KS X 1001 jamo row", u"\uFFFD", "\xDA\xA1"},
      {"the user-defined area", u"\uFFFD", "\xD8\x31"},
      {"a symbol's lead byte before 80, which no lead byte takes", u"\uFFFD\uFFFD", "\xD9\x80"},
      {"bytes that begin nothing", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDA",
       "\x80\x83\xD4\xDF\xFF"
       "A"},
  };
  const CodePage page = CodePage::open("johab");
  for (const JohabCase& c : cases) EXPECT_EQ(u8(page.decode(c.bytes)), u8(c.text)) << c.what;
}

TEST(Johab, CharactersItLacksBecomeQuestionMarksOrEscapes) {
  const CodePage page = CodePage::open("johab");
  // Neither U+00E9 nor U+4E02 is in KS X 1001.
  std::u16string text = u"\u00E9\u4E02\uD55C\U0001F600";
  text += char16_t{0xD800};  // a lone surrogate
  text += u'x';
  EXPECT_EQ(page.encode(text), "??\xD0\x65??x");
  std::string escaped;
  page.appendEncodedOrEscaped(text, escaped);
  EXPECT_EQ(escaped, "\\U+00E9\\U+4E02\xD0\x65\\U+D83D\\U+DE00\\U+D800x");
  EXPECT_TRUE(page.encodesAsQuestionMark(u'\u00E9'));
  EXPECT_TRUE(page.encodesAsQuestionMark(u'?'));
  EXPECT_FALSE(page.encodesAsQuestionMark(u'\uD55C'));
}

TEST(Johab, EveryHangulSyllableComesBack) {
  const CodePage page = CodePage::open("johab");
  std::u16string all;
  for (char16_t u = 0xAC00; u <= 0xD7A3; ++u) all += u;
  const std::string bytes = page.encode(all);
  ASSERT_EQ(bytes.size(), 2 * all.size());
  EXPECT_EQ(page.decode(bytes), all);
}

// Every character some pair of bytes stands for is written as a pair standing for it, and the
// code page reads each pair as decodeJohabPair does.
TEST(Johab, EveryCharacterItHoldsComesBack) {
  const CodePage page = CodePage::open("johab");
  std::set<char32_t> hanja, all;
  for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
    for (unsigned trail = 0; trail <= 0xFF; ++trail) {
      const std::optional<char32_t> c =
          decodeJohabPair(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
      if (!c) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string text(1, static_cast<char16_t>(*c));
      ASSERT_EQ(page.decode(std::string_view(pair, 2)), text) << hex(std::string_view(pair, 2));
      const std::string written = page.encode(text);
      ASSERT_EQ(written.size(), 2u) << hex(std::string_view(pair, 2));
      EXPECT_EQ(decodeJohabPair(static_cast<unsigned char>(written[0]),
                                static_cast<unsigned char>(written[1])),
                c)
          << hex(std::string_view(pair, 2));
      all.insert(*c);
      if (lead >= 0xE0) hanja.insert(*c);
    }
  }
  EXPECT_EQ(hanja.size(), 4888u);  // KS X 1001's hanja, duplicates as compatibility ideographs
  // 11,172 syllables, 51 jamo, KS X 1001's 4,888 hanja and 986 symbols without its 51 jamo, and
  // the euro and registered signs added to it in 1998; the fill codes' U+3000 is a symbol too.
  EXPECT_EQ(all.size(), 11172u + 51 + 4888 + 986 - 51 + 2);
}

TEST(Johab, IsCutIntoChunksByBytes) {
  const CodePage page = CodePage::open("johab");
  EXPECT_TRUE(page.isMultiByte());
  EXPECT_FALSE(page.isSingleByte());
  EXPECT_FALSE(page.keepsLatin1UpperHalf());
  // 1 + 124 * 2 = 249 bytes: the next syllable would end the chunk at its first byte.
  EXPECT_EQ(chunkCutsByBytes(u"a" + std::u16string(130, u'\uD55C'), page, 250),
            std::vector<std::size_t>{125});
  // Second bytes that are backslashes make no codes: "\P" stays whole in the first chunk.
  EXPECT_EQ(chunkCutsByBytes(std::u16string(124, u'\uACA6') + u"\\P" + u"\uACA6", page, 250),
            std::vector<std::size_t>{126});
}

TEST(Johab, GoesByItsNamesInAnyCase) {
  for (const char* name : {"johab", "JOHAB", "x-johab", "windows-1361"}) {
    const CodePage page = CodePage::open(name);
    EXPECT_EQ(page.name(), name);
    EXPECT_EQ(page.encode(u"\uD55C"), "\xD0\x65") << name;
  }
}

}  // namespace
}  // namespace lexdraft
