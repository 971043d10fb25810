#include "foundations/code_page.h"

#include <gtest/gtest.h>

#include "foundations/error.h"

namespace lexdraft {
namespace {

std::string allBytes() {
  std::string bytes;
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
    ASSERT_EQ(text.size(), 256u) << name;
    EXPECT_EQ(page.encode(text), allBytes()) << name;
  }
}

TEST(CodePage, Windows1252UndefinedBytesAreC1Controls) {
  CodePage page = CodePage::windows1252();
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
    EXPECT_EQ(page.encode(c.text + u"\u0E01\u05D0"), c.bytes + "??") << c.name;  // Thai, Hebrew
  }
}

TEST(CodePage, UnknownNameIsAnError) {
  EXPECT_THROW(CodePage::open("no-such-code-page"), Error);
}

}  // namespace
}  // namespace lexdraft
