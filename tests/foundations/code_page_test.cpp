/*
 * Pins down how CodePage converts between a drawing's bytes and UTF-16, through literal byte and
 * character pairs. Pages are opened by name, decoded, encoded and asked what kind they are. Two
 * ways of writing a character the page lacks are kept apart: encode() puts a question mark, while
 * appendEncodedOrEscaped() puts a \U+XXXX escape that keeps the character's value.
 */
#include "foundations/code_page.h"

#include <gtest/gtest.h>

#include "foundations/error.h"

namespace lexdraft {
namespace {

std::string allBytes() {
  std::string bytes;
  // The counter is an int because an 8-bit one could not reach 256 and the loop would not end.
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

TEST(CodePage, SingleByteCodePagesRoundTripEveryByte) {
  for (const char* name :
       {"windows-1252", "windows-1250", "windows-1251", "windows-1253", "windows-1254",
        "windows-1255", "windows-1256", "windows-1257", "windows-874"}) {
    CodePage page = CodePage::open(name);
    ASSERT_TRUE(page.isSingleByte()) << name;
    std::u16string text = page.decode(allBytes());
    // One UTF-16 unit per byte: a page that dropped or merged a byte would miss 256 before the
    // round trip is compared.
    ASSERT_EQ(text.size(), 256u) << name;
    EXPECT_EQ(page.encode(text), allBytes()) << name;
  }
}

TEST(CodePage, Windows1252UndefinedBytesAreC1Controls) {
  CodePage page = CodePage::windows1252();
  // The five bytes windows-1252 leaves unassigned keep their own value, so byte 81 becomes U+0081
  // and comes back as 81, and no byte of a drawing is lost.
  for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(page.decode(byte), std::u16string(1, char16_t(b)));
    EXPECT_EQ(page.encode(std::u16string(1, char16_t(b))), byte);
  }
  EXPECT_EQ(page.decode("\x80\x9F\xE9"), u"\u20AC\u0178\u00E9");
}

TEST(CodePage, MissingCharactersBecomeQuestionMarksWithoutBestFit) {
  CodePage page = CodePage::windows1252();
  // U+0100 (A with macron) and U+2044 have best-fit mappings on some platforms; not here.
  EXPECT_EQ(page.encode(u"\u0100\u4E2D\u2044x"), "???x");
  EXPECT_EQ(page.encode(u"\U0001F600"), "?");  // one character, one question mark
  EXPECT_TRUE(page.encodesAsQuestionMark(u'\u4E2D'));
  // The question is about the byte written, not about whether the page lacks the character, so a
  // real question mark answers true as well.
  EXPECT_TRUE(page.encodesAsQuestionMark(u'?'));
  EXPECT_TRUE(page.encodesAsQuestionMark(u'\u0100'));
  EXPECT_FALSE(page.encodesAsQuestionMark(u'\u00E9'));
  EXPECT_FALSE(page.encodesAsQuestionMark(u'\u20AC'));
}

TEST(CodePage, MultiByteCodePagesGoThroughIcu) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {"windows-936", "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
      {"windows-932", "\x93\xFA\x96\x7B", u"\u65E5\u672C"},
      {"windows-949", "\xC7\xD1", u"\uD55C"},
      {"windows-950", "\xA4\xA4", u"\u4E2D"},
  };
  for (const auto& c : cases) {
    CodePage page = CodePage::open(c.name);
    EXPECT_FALSE(page.isSingleByte()) << c.name;
    EXPECT_EQ(page.decode("a" + c.bytes), u"a" + c.text) << c.name;
    // The page's own text stands before the two foreign characters, so a fallback that disturbed
    // the double-byte output before it would show.
    EXPECT_EQ(page.encode(c.text + u"\u0E01\u05D0"), c.bytes + "??") << c.name;  // Thai, Hebrew
  }
}

TEST(CodePage, CharactersTheCodePageLacksBecomeUnicodeEscapes) {
  struct Case {
    const char* name;
    std::u16string text;
    std::string bytes;
  };
  const Case cases[] = {
      {"windows-1252", u"A\u00E9\u20AC", "A\xE9\x80"},
      {"windows-1252", u"\u0080\u4E2D", "\\U+0080\\U+4E2D"},  // U+0080 is no 1252 character
      {"windows-1252", u"\U0001F600", "\\U+D83D\\U+DE00"},    // one escape per code unit
      {"windows-1251", u"\u0416\u00E9", "\xC6\\U+00E9"},
      {"windows-1250", u"\u0105\u00B9", "\xB9\\U+00B9"},
      {"windows-936", u"\u4E2D\u0E01a", "\xD6\xD0\\U+0E01a"},
      {"windows-932", u"\u8868\u30BD\uD55C", "\x95\x5C\x83\x5C\\U+D55C"},  // 2nd bytes are 5C
      {"windows-949", u"\uD55C\u65E5\u0416", "\xC7\xD1\xEC\xED\xAC\xA8"},
      {"windows-950", u"\u4E2D\u6587", "\xA4\xA4\xA4\xE5"},
      {"windows-950", u"\uD55C\U00020000", "\\U+D55C\\U+D840\\U+DC00"},
      {"UTF-8", u"\u4E2D", "\xE4\xB8\xAD"},
  };
  for (const auto& c : cases) {
    // The bracket already in the string must survive, since the call appends to its output and
    // does not replace it.
    std::string bytes = "[";
    CodePage::open(c.name).appendEncodedOrEscaped(c.text, bytes);
    EXPECT_EQ(bytes, "[" + c.bytes) << c.name;
  }
}

TEST(CodePage, KindsOfCodePage) {
  EXPECT_TRUE(CodePage::windows1252().keepsLatin1UpperHalf());
  EXPECT_FALSE(CodePage::open("windows-1250").keepsLatin1UpperHalf());
  EXPECT_FALSE(CodePage::open("windows-1251").keepsLatin1UpperHalf());
  EXPECT_FALSE(CodePage::open("windows-936").keepsLatin1UpperHalf());
  EXPECT_FALSE(CodePage::windows1252().isMultiByte());
  // UTF-8 counts as neither kind here, although its characters can take several bytes:
  // isMultiByte() is true for the four East Asian pages below.
  EXPECT_FALSE(CodePage::utf8().isMultiByte());
  for (const char* name : {"windows-932", "windows-936", "windows-949", "windows-950"})
    EXPECT_TRUE(CodePage::open(name).isMultiByte()) << name;
}

TEST(CodePage, UnknownNameIsAnError) {
  EXPECT_THROW(CodePage::open("no-such-code-page"), Error);
}

}  // namespace
}  // namespace lexdraft
