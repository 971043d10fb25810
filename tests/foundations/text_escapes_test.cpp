#include "foundations/text_escapes.h"

#include <gtest/gtest.h>

#include <random>

#include "foundations/error.h"
#include "foundations/utf8.h"

namespace lexdraft {
namespace {

std::string u8(std::u16string_view text) {
  return encodeUtf8(text);
}

struct EscapeCase {
  std::u16string escape;
  char32_t character;  // 0: stays as written
};

TEST(MultiByteEscape, DecodesEachCodePage) {
  const EscapeCase cases[] = {
      {u"\\M+193FA", U'\u65E5'},  // windows-932
      {u"\\M+2A4A4", U'\u4E2D'},  // windows-950
      {u"\\M+3C7D1", U'\uD55C'},  // windows-949
      {u"\\M+3A2E6", U'\u20AC'},
      {u"\\M+5BFAA", U'\u5F00'},  // windows-936
      {u"\\M+5bfaa", U'\u5F00'},  // digits in either case
      // Johab: syllables and lone jamo from the bit fields, symbols and hanja from KS X 1001.
      {u"\\M+48861", U'\uAC00'},
      {u"\\M+48862", U'\uAC01'},
      {u"\\M+4D3BD", U'\uD7A3'},
      {u"\\M+48841", U'\u3131'},  // initial alone
      {u"\\M+48461", U'\u314F'},  // medial alone
      {u"\\M+48442", U'\u3131'},  // final alone
      {u"\\M+48441", U'\u3000'},  // all three fill codes
      {u"\\M+4D931", U'\u3000'},
      {u"\\M+4D9E6", U'\u20AC'},
      {u"\\M+4E031", U'\u4F3D'},
      {u"\\M+4F9FE", U'\u8A70'},
      // Bytes that are no character of the code page.
      {u"\\M+18540", 0},  // unassigned in windows-932
      {u"\\M+1A0A0", 0},  // not a lead byte there
      {u"\\M+1BFAA", 0},  // two half-width katakana, not one character
      {u"\\M+54142", 0},  // "AB"
      {u"\\M+5FFFF", 0},
      {u"\\M+48463", 0},  // medial and final without an initial
      {u"\\M+48401", 0},
      {u"\\M+4DAA1", 0},  // the KS X 1001 jamo row: Johab has codes of its own for those
      {u"\\M+4D831", 0},  // user-defined area
      // Not escapes at all.
      {u"\\M+6BFAA", 0},
      {u"\\M+0BFAA", 0},
      {u"\\M+5BFAG", 0},
      {u"\\m+5BFAA", 0},
      {u"\\M5BFAA!", 0},
  };
  for (const auto& c : cases) {
    std::optional<char32_t> decoded = decodeMultiByteEscape(c.escape);
    if (c.character) {
      EXPECT_EQ(decoded, c.character) << u8(c.escape);
    } else {
      EXPECT_EQ(decoded, std::nullopt) << u8(c.escape);
    }
  }
  EXPECT_FALSE(startsMultiByteEscape(u"\\M+5BFA", 0));  // cut short
  EXPECT_TRUE(startsMultiByteEscape(u"x\\M+5BFAA", 1));
  EXPECT_FALSE(startsMultiByteEscape(u"x\\M+5BFAA", 9));
}

struct ResolveCase {
  std::u16string in;
  std::u16string out;
};

TEST(ResolveEscapes, ResolvesBothKindsAndKeepsWhatDoesNotDecode) {
  const ResolveCase cases[] = {
      {u"x\\M+5BFAA\\M+5B9D8y", u"x\u5F00\u5173y"},
      {u"\\M+9ZZZZ", u"\\M+9ZZZZ"},
      {u"a\\M+5FFFFb", u"a\\M+5FFFFb"},         // does not decode: stays as written
      {u"\\M+5BFA", u"\\M+5BFA"},               // too short
      {u"\\U+00C9\\M+193FA", u"\u00C9\u65E5"},  // next to a Unicode escape
      {u"\\M+5BFAA0041", u"\u5F000041"},        // the escape takes four digits, no more
      // An escaped backslash is text, and what follows it is no escape.
      {u"a\\\\b\\{c\\}", u"a\\\\b\\{c\\}"},
      {u"\\\\M+5BFAA", u"\\\\M+5BFAA"},
      {u"\\\\U+0041", u"\\\\U+0041"},
      {u"\\\\\\M+5BFAA", u"\\\\\u5F00"},
      {u"line\\U+000Abreak", u"line\nbreak"},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(resolveEscapes(c.in), c.out) << u8(c.in);
}

TEST(ResolveEscapes, MalformedUnicodeEscapesFailOrStayAsBefore) {
  EXPECT_THROW(resolveEscapes(u"\\M+5BFAA \\U+12"), Error);
  EXPECT_EQ(resolveEscapes(u"\\M+5BFAA \\U+12", MalformedEscapes::KeepAsText), u"\u5F00 \\U+12");
  try {
    resolveEscapes(u"ab\\U+0G41");
    FAIL() << "a malformed escape must fail";
  } catch (const Error& e) {
    EXPECT_EQ(e.cause(), "malformed Unicode escape \"\\U+0G41\"");
  }
}

// Text between escapes is taken several units at a time: an escape at every place of a run, after
// what the string already holds, must come out right; a failure leaves the string as it was.
TEST(ResolveEscapes, EscapesAtEveryPlaceOfARunAppendAfterWhatIsThere) {
  const ResolveCase escapes[] = {
      {u"\\U+0041", u"A"},
      {u"\\\\", u"\\\\"},
      {u"\\M+5BFAA", u"\u5F00"},
      {u"\\P", u"\\P"},
  };
  for (const ResolveCase& escape : escapes) {
    for (std::size_t at = 0; at <= 20; ++at) {
      const std::u16string before(at, u'x');
      const std::u16string after(20 - at, u'y');
      std::u16string out = u"kept";
      appendResolvedEscapes(before + escape.in + after, out);
      EXPECT_EQ(out, u"kept" + before + escape.out + after) << u8(escape.in) << " at " << at;
    }
  }
  std::u16string out = u"kept";
  EXPECT_THROW(appendResolvedEscapes(std::u16string(12, u'x') + u"\\U+0G41", out), Error);
  EXPECT_EQ(out, u"kept");
}

// Without "\\" and "\M+" in the text, resolution is today's Uni, in both modes.
TEST(ResolveEscapes, WithoutNewEscapesEqualsUni) {
  const std::u16string pieces[] = {u"\\",     u"U",      u"u",    u"+",     u"0", u"4",
                                   u"1",      u"A",      u"f",    u"G",     u"x", u" ",
                                   u"\u00E9", u"\u4E2D", u"\\U+", u"\\U+00"};
  std::mt19937 random(20240611);
  for (int i = 0; i < 20000; ++i) {
    std::u16string text;
    const int length = static_cast<int>(random() % 12);
    for (int k = 0; k < length; ++k) text += pieces[random() % std::size(pieces)];
    if (text.find(u"\\\\") != std::u16string::npos) continue;
    EXPECT_EQ(resolveEscapes(text, MalformedEscapes::KeepAsText),
              resolveUnicodeEscapes(text, MalformedEscapes::KeepAsText))
        << u8(text);
    std::u16string expected;
    bool expectedFails = false;
    try {
      expected = resolveUnicodeEscapes(text);
    } catch (const Error&) {
      expectedFails = true;
    }
    if (expectedFails) {
      EXPECT_THROW(resolveEscapes(text), Error) << u8(text);
    } else {
      EXPECT_EQ(resolveEscapes(text), expected) << u8(text);
    }
  }
}

}  // namespace
}  // namespace lexdraft
