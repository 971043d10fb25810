/*
 * Checks the way from the code page name in a drawing to a working converter:
 * codePageForDrawingName() turns the name into a converter name, and CodePage::open() opens that.
 * One table of names serves both the mapping test and the ASCII test, so a name added to it is
 * also opened and tried. A last test compares sample characters, which catches a name that leads
 * to a valid but wrong page.
 */
#include "foundations/drawing_code_page.h"

#include <gtest/gtest.h>

#include "foundations/code_page.h"
#include "foundations/utf8.h"

namespace lexdraft {
namespace {

struct NameCase {
  const char* drawingName;
  const char* icuName;
};

// Several names may lead to one converter. ISO 8859-1 is mapped to windows-1252, which differs
// from it in bytes 80 to 9F, while the other ISO 8859 parts listed keep converters of their own.
const NameCase kNamed[] = {
    {"ANSI_874", "windows-874"},
    {"ANSI_932", "windows-932"},
    {"ANSI_936", "windows-936"},
    {"ANSI_949", "windows-949"},
    {"ANSI_950", "windows-950"},
    {"ANSI_1250", "windows-1250"},
    {"ANSI_1251", "windows-1251"},
    {"ANSI_1252", "windows-1252"},
    {"ANSI_1253", "windows-1253"},
    {"ANSI_1254", "windows-1254"},
    {"ANSI_1255", "windows-1255"},
    {"ANSI_1256", "windows-1256"},
    {"ANSI_1257", "windows-1257"},
    {"ANSI_1258", "windows-1258"},
    {"ANSI_1361", "johab"},
    {"DOS437", "ibm-437"},
    {"DOS850", "ibm-850"},
    {"DOS852", "ibm-852"},
    {"DOS855", "ibm-855"},
    {"DOS857", "ibm-857"},
    {"DOS860", "ibm-860"},
    {"DOS861", "ibm-861"},
    {"DOS863", "ibm-863"},
    {"DOS864", "ibm-864"},
    {"DOS865", "ibm-865"},
    {"DOS866", "ibm-866"},
    {"DOS869", "ibm-869"},
    {"DOS932", "windows-932"},
    // Other writers' names, in any case.
    {"gb2312", "windows-936"},
    {"GBK", "windows-936"},
    {"cp936", "windows-936"},
    {"big5", "windows-950"},
    {"Big5", "windows-950"},
    {"cp950", "windows-950"},
    {"ksc5601", "windows-949"},
    {"EUC-KR", "windows-949"},
    {"cp949", "windows-949"},
    {"johab", "johab"},
    {"JOHAB", "johab"},
    {"windows-1361", "johab"},
    {"Shift_JIS", "windows-932"},
    {"sjis", "windows-932"},
    {"cp932", "windows-932"},
    {"cp874", "windows-874"},
    {"cp1250", "windows-1250"},
    {"cp1251", "windows-1251"},
    {"CP1252", "windows-1252"},
    {"cp1258", "windows-1258"},
    {"windows-1251", "windows-1251"},
    {"Windows-936", "windows-936"},
    {"iso8859-1", "windows-1252"},
    {"ISO-8859-1", "windows-1252"},
    {"iso8859-2", "ISO-8859-2"},
    {"iso8859-5", "ISO-8859-5"},
    {"ISO8859-10", "ISO-8859-10"},
    {"iso8859-3", "ISO-8859-3"},
    {"iso8859-4", "ISO-8859-4"},
    {"iso8859-6", "ISO-8859-6"},
    {"iso8859-7", "ISO-8859-7"},
    {"iso8859-8", "ISO-8859-8"},
    {"iso8859-9", "ISO-8859-9"},
    {"cp1253", "windows-1253"},
    {"cp1254", "windows-1254"},
    {"cp1255", "windows-1255"},
    {"cp1256", "windows-1256"},
    {"cp1257", "windows-1257"},
    {"mac-roman", "macintosh"},
    {"UTF-8", "UTF-8"},
    {"utf8", "UTF-8"},
    // Case and blanks around the name do not matter.
    {"ansi_1251", "windows-1251"},
    {"Ansi_936", "windows-936"},
    {"dos932", "windows-932"},
    {" ANSI_1250 ", "windows-1250"},
    {"ANSI_1252\t", "windows-1252"},
};

TEST(DrawingCodePage, MapsDrawingNamesToConverters) {
  for (const auto& c : kNamed) {
    EXPECT_EQ(codePageForDrawingName(c.drawingName), c.icuName) << c.drawingName;
  }
  // An unknown name gives no value instead of a default page, which leaves the choice to the
  // caller. The near misses show that the whole name must match: ANSI_12520 is not taken for
  // ANSI_1252, and a blank inside the name counts although blanks around it do not.
  for (const char* unknown : {"ASCII", "", "ANSI_", "ANSI_12520", "ANSI 1252", "DOS", "ansi_1259",
                              "iso8859-11", "klingon"}) {
    EXPECT_EQ(codePageForDrawingName(unknown), std::nullopt) << unknown;
  }
}

// Group codes and numbers must read as they are in every code page a drawing can name.
TEST(DrawingCodePage, EveryConverterOpensAndKeepsTheDrawingsAscii) {
  std::string ascii = "\t\r\n";
  // Covers 20 to 7E, the printable characters; of the control characters only tab, CR and LF are
  // added above.
  for (char c = 0x20; c < 0x7F; ++c) ascii.push_back(c);
  for (const auto& c : kNamed) {
    CodePage page = CodePage::open(c.icuName);
    // Each direction is compared with known text on its own, since a plain round trip would pass
    // if both directions changed a character the same way.
    EXPECT_EQ(encodeUtf8(page.decode(ascii)), ascii) << c.icuName;
    EXPECT_EQ(page.encode(decodeUtf8(ascii)), ascii) << c.icuName;
  }
}

// One character as the drawing stores it and as it must read. The drawing name has to be one the
// mapping knows, because the test dereferences the result without checking it.
struct CharacterCase {
  const char* drawingName;
  std::string bytes;
  std::u16string text;
};

TEST(DrawingCodePage, ConvertersHoldTheCodePagesCharacters) {
  const CharacterCase cases[] = {
      {"ANSI_1251", "\xC6", u"\u0416"},     {"ANSI_1250", "\xB9", u"\u0105"},
      {"ANSI_874", "\xA1", u"\u0E01"},      {"ANSI_1258", "\xD2", u"\u0309"},
      {"DOS850", "\x82", u"\u00E9"},        {"DOS866", "\x80", u"\u0410"},
      {"DOS437", "\xE1", u"\u00DF"},        {"iso8859-2", "\xB1", u"\u0105"},
      {"mac-roman", "\x8E", u"\u00E9"},     {"iso8859-1", "\x80", u"\u20AC"},
      {"ANSI_936", "\xD6\xD0", u"\u4E2D"},  {"gb2312", "\xBF\xAA", u"\u5F00"},
      {"ANSI_950", "\xA4\xA4", u"\u4E2D"},  {"ANSI_932", "\x93\xFA", u"\u65E5"},
      {"DOS932", "\x96\x7B", u"\u672C"},    {"ANSI_949", "\xC7\xD1", u"\uD55C"},
      {"ANSI_1361", "\xD0\x65", u"\uD55C"}, {"johab", "\xE0\x31", u"\u4F3D"},
      {"utf-8", "\xC3\xA9", u"\u00E9"},
  };
  for (const auto& c : cases) {
    // Goes through the mapping as well as the converter: iso8859-1 with byte 80 gives the euro
    // sign because that name opens windows-1252.
    CodePage page = CodePage::open(*codePageForDrawingName(c.drawingName));
    EXPECT_EQ(page.decode(c.bytes), c.text) << c.drawingName;
    EXPECT_EQ(page.encode(c.text), c.bytes) << c.drawingName;
  }
}

}  // namespace
}  // namespace lexdraft
