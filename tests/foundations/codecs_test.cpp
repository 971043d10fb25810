#include "foundations/codecs.h"

#include <gtest/gtest.h>

#include <random>

#include "foundations/error.h"
#include "foundations/utf8.h"
#include "until_nul.h"

namespace lexdraft {
namespace {

const CodePage& ansi() {
  static const CodePage page = CodePage::windows1252();
  return page;
}

std::string u8(std::u16string_view text) {
  return encodeUtf8(text);
}

TEST(HexByte, AlwaysTwoCapitalDigits) {
  EXPECT_EQ(hexByte(10), "0A");
  EXPECT_EQ(hexByte(0), "00");
  EXPECT_EQ(hexByte(255), "FF");
  EXPECT_EQ(hexByte(0x4E), "4E");
}

struct UniCase {
  std::u16string in;
  std::u16string out;
};

TEST(ResolveUnicodeEscapes, ResolvesEscapes) {
  const UniCase cases[] = {
      {u"Pl\\U+00E9an \\U+4e2d", u"Pl\u00E9an \u4E2D"},
      {u"a\\u+0041", u"a\\u+0041"},  // small u is ordinary text
      {u"\\U+4E2", u"\u4E02"},       // three digits: the third alone is the low byte
      {u"\\\\U+0041", u"\\A"},       // an escape after a backslash is still an escape
      {u"ends in \\U", u"ends in \\U"},
      {u"", u""},
      {u"\\U+D83D\\U+DE00", u"\U0001F600"},  // two escapes give the surrogate pair back
      {u"x\\U+00410", u"xA0"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolveUnicodeEscapes(c.in), c.out) << u8(c.in);
}

TEST(ResolveUnicodeEscapes, MalformedEscapesFailOrStayAsText) {
  const std::u16string malformed[] = {u"x\\U+12", u"\\U+", u"\\U+ZZ00", u"\\U+00G1", u"a\\U+1"};
  for (const auto& text : malformed) {
    EXPECT_THROW(resolveUnicodeEscapes(text), Error) << u8(text);
    EXPECT_EQ(resolveUnicodeEscapes(text, MalformedEscapes::KeepAsText), text) << u8(text);
  }
  EXPECT_EQ(resolveUnicodeEscapes(u"\\U+12 \\U+0041", MalformedEscapes::KeepAsText), u"\\U+12 A");
}

TEST(EscapeNonLatin1Characters, EscapesEverythingAboveLatin1) {
  EXPECT_EQ(escapeNonLatin1Characters(u"A\u00E9\u20AC", ansi()), u"A\u00E9\\U+20AC");
  EXPECT_EQ(escapeNonLatin1Characters(u"\u0080", ansi()),
            u"\u20AC");  // the windows-1252 character of byte 80
  EXPECT_EQ(escapeNonLatin1Characters(u"\u00FF", ansi()), u"\u00FF");
  EXPECT_EQ(escapeNonLatin1Characters(u"\u0100", ansi()), u"\\U+0100");
  EXPECT_EQ(escapeNonLatin1Characters(u"\U0001F600", ansi()), u"\\U+D83D\\U+DE00");
  EXPECT_EQ(resolveUnicodeEscapes(escapeNonLatin1Characters(u"\U0001F600", ansi())), u"\U0001F600");
}

TEST(EscapeNonLatin1Characters, BytesAreWhatAnAnsiStreamWrites) {
  std::vector<std::u16string> texts = {u"A\u00E9\u20AC\u0080", u"\u4E2D", u""};
  // Runs of Latin-1 longer and shorter than eight units, with the wide units at every place.
  for (std::size_t length : {7, 8, 9, 17, 24}) {
    for (std::size_t at = 0; at < length; ++at) {
      std::u16string text(length, u'\u00E9');
      text[at] = u'\u4E2D';
      if (at + 3 < length) text[at + 3] = u'\u0100';
      texts.push_back(text);
    }
  }
  for (const std::u16string& text : texts) {
    std::string bytes = "before";
    appendEscapedNonLatin1Bytes(text, bytes);
    EXPECT_EQ(bytes, "before" + ansi().encode(escapeNonLatin1Characters(text, ansi()))) << u8(text);
  }
}

struct VersionCase {
  std::int32_t ver;
  std::string bytes;
  std::u16string text;
};

TEST(Codecs, DecodeAndEncodeByVersion) {
  const VersionCase cases[] = {
      {1021, "\xC3\xA9", u"\u00E9"},
      {1019, "\xC3\xA9", u"\u00E9"},
      {1018, "\xE9", u"\u00E9"},
      {1015, "\xE9", u"\u00E9"},
      {0, "\x80", u"\u20AC"},
      {1027, "\xE4\xB8\xAD", u"\u4E2D"},
      {1021, "", u""},
      {0, "", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decodeDrawingText(c.bytes, c.ver, ansi()), c.text) << c.ver;
    EXPECT_EQ(encodeDrawingText(c.text, c.ver, ansi()), c.bytes) << c.ver;
  }
  // The same bytes read under an old version stay the characters of their bytes.
  EXPECT_EQ(decodeDrawingText("\xC3\xA9", 1015, ansi()), u"\u00C3\u00A9");
}

TEST(Codecs, EncodingStopsAtNulAboveAc1018) {
  std::u16string withNul(u"ab\0cd", 5);
  EXPECT_EQ(encodeDrawingText(withNul, 1021, ansi()), "ab");
  EXPECT_EQ(encodeDrawingText(withNul, 1018, ansi()), std::string("ab\0cd", 5));
}

// One room serves text after text: each view is exactly that text's decoding, whether the room
// held a longer one before it, grows for a longer one, or is refilled by a converter.
TEST(Codecs, DecodingReusingOneRoomGivesEachTextAlone) {
  const std::string texts[] = {
      std::string(300, 'x') + "\xC3\xA9\xE4\xB8\xAD",
      "ab",
      "",
      std::string("a\0b", 3),
      "\xE9\xFF\x80",
      std::string(1000, '\xA4') + "tail",
      "z",
  };
  const std::pair<std::int32_t, CodePage> readers[] = {
      {1027, ansi()},
      {1015, ansi()},
      {1015, CodePage::open("windows-932")},
      {1015, CodePage::open("windows-1361")},
      {1015, CodePage::utf8()},
  };
  for (const auto& [ver, page] : readers) {
    std::u16string room;
    for (const std::string& bytes : texts) {
      EXPECT_EQ(decodeDrawingTextReusing(bytes, ver, page, room),
                decodeDrawingText(bytes, ver, page))
          << ver << " " << page.name() << " " << bytes.size() << " bytes";
    }
  }
}

TEST(DecodeUtf8, MalformedInputBecomesOneReplacementPerMaximalSubpart) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"\xE9", u"\uFFFD"},
      {"\xE2\x82"
       "A",
       u"\uFFFDA"},                             // a truncated sequence is one subpart
      {"\xF0\x80", u"\uFFFD\uFFFD"},            // F0 80 can never start a sequence
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a\xFF"
       "b",
       u"a\uFFFDb"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(decodeUtf8(bytes), text);
  EXPECT_EQ(encodeUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(encodeUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone surrogate
}

// Runs of two- and three-byte characters are decoded and checked in a step of their own:
// whatever ends the run (ASCII, a four-byte or rarer three-byte character, a malformed or cut
// sequence, the end) must come out as it would alone.
TEST(DecodeUtf8, RunsOfMultiByteCharactersEndWhereverTheirRunEnds) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"\xD0\x96\xD0\x96\xD0\x96", u"\u0416\u0416\u0416"},
      {"\xE4\xB8\xAD\xD0\x96\xE4\xB8\xAD" "a", u"\u4E2D\u0416\u4E2Da"},
      {"\xE4\xB8\xAD\xF0\x9F\x98\x80\xE4\xB8\xAD", u"\u4E2D\U0001F600\u4E2D"},
      {"\xD0\x96\xE0\xA4\x95\xD0\x96", u"\u0416\u0915\u0416"},   // E0: its own range
      {"\xD0\x96\xED\x9F\xBF\xD0\x96", u"\u0416\uD7FF\u0416"},   // ED: below surrogates
      {"\xE4\xB8\xAD\xED\xA0\x80\xE4\xB8\xAD", u"\u4E2D\uFFFD\uFFFD\uFFFD\u4E2D"},
      {"\xD0\x96\xD0" "a", u"\u0416\uFFFDa"},                       // cut before ASCII
      {"\xE4\xB8\xAD\xE4\xB8", u"\u4E2D\uFFFD"},                      // cut at the end
      {"\xD0\x96\xC0\xAF\xD0\x96", u"\u0416\uFFFD\uFFFD\u0416"},  // overlong
      {"\xD0\x96\x96\xD0\x96", u"\u0416\uFFFD\u0416"},             // stray continuation
  };
  for (const auto& [bytes, text] : cases) {
    const bool wellFormed = text.find(u'\uFFFD') == std::u16string::npos;
    EXPECT_EQ(decodeUtf8(bytes), text) << bytes;
    EXPECT_EQ(isValidUtf8(bytes), wellFormed) << bytes;
    // The same inside and after stretches long enough for the ASCII step.
    for (const std::size_t before : {1, 17}) {
      const std::string padded = std::string(before, 'x') + bytes + std::string(16, 'y');
      EXPECT_EQ(decodeUtf8(padded), std::u16string(before, u'x') + text + std::u16string(16, u'y'))
          << padded;
      EXPECT_EQ(isValidUtf8(padded), wellFormed) << padded;
    }
  }
}

// ASCII runs are encoded several units at a time: a character of every length, and a unit that
// only looks small to a signed comparison (9000 and above), must come out right wherever it
// stands in a run and whatever the run's length.
TEST(EncodeUtf8, EveryCharacterComesOutRightAtEveryPlaceOfAnAsciiRun) {
  const std::pair<std::u16string, std::string> characters[] = {
      {u"\u00E9", "\xC3\xA9"},
      {u"\u0416", "\xD0\x96"},
      {u"\u4E2D", "\xE4\xB8\xAD"},
      {u"\u9000", "\xE9\x80\x80"},
      {u"\uFFFD", "\xEF\xBF\xBD"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::u16string(1, char16_t(0xDC00)), "\xEF\xBF\xBD"},  // lone surrogate
      {std::u16string(1, u'\0'), std::string(1, '\0')},
  };
  for (const auto& [character, bytes] : characters) {
    for (std::size_t length = 0; length <= 20; ++length) {
      for (std::size_t at = 0; at <= length; ++at) {
        std::u16string text;
        std::string expected;
        for (std::size_t i = 0; i < length; ++i) {
          if (i == at) {
            text += character;
            expected += bytes;
          }
          text.push_back(static_cast<char16_t>(u'a' + i % 26));
          expected.push_back(static_cast<char>('a' + i % 26));
        }
        if (at == length) {
          text += character;
          expected += bytes;
        }
        EXPECT_EQ(encodeUtf8(text), expected) << "length " << length << ", at " << at;
      }
    }
  }
}

// Long texts are encoded a stretch at a time: characters that stand at every place around where
// a stretch may end, a surrogate pair among them, come out whole and in order.
TEST(EncodeUtf8, LongTextsComeOutWholeWhereverTheirCharactersStand) {
  const std::u16string characters = u"\U0001F600\u4E2D\u00E9";
  const std::string bytes = "\xF0\x9F\x98\x80\xE4\xB8\xAD\xC3\xA9";
  for (std::size_t before = 240; before <= 530; ++before) {
    const std::u16string text = std::u16string(before, u'a') + characters + u"z";
    const std::string expected = std::string(before, 'a') + bytes + "z";
    std::string out = "kept";
    appendEncodedUtf8(text, out);
    ASSERT_EQ(out, "kept" + expected) << before << " units before";
  }
}

// Runs of characters of two and three bytes are written a character at a time with wider stores:
// runs of every length, ending at the text's end or before ASCII or a surrogate, and long enough
// to cross a stretch, come out whole and write nothing beyond their bytes.
TEST(EncodeUtf8, RunsOfMultiByteCharactersComeOutWholeWhateverEndsThem) {
  const std::pair<std::u16string, std::string> characters[] = {
      {u"\u00E9", "\xC3\xA9"},     {u"\u07FF", "\xDF\xBF"},     {u"\u0800", "\xE0\xA0\x80"},
      {u"\u4E2D", "\xE4\xB8\xAD"}, {u"\uD7FF", "\xED\x9F\xBF"}, {u"\uE000", "\xEE\x80\x80"},
      {u"\uFFFF", "\xEF\xBF\xBF"},
  };
  const std::pair<std::u16string, std::string> endings[] = {
      {u"", ""},
      {u"a", "a"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD"},
  };
  // Mixed, and of three bytes only, which fill the room to its end.
  for (const std::size_t firstOfThree : {std::size_t{0}, std::size_t{2}}) {
    for (std::size_t length : {1, 2, 3, 7, 8, 9, 255, 256, 257, 600}) {
      for (const auto& [ending, endingBytes] : endings) {
        std::u16string text;
        std::string expected;
        for (std::size_t i = 0; i < length; ++i) {
          const std::size_t kinds = std::size(characters) - firstOfThree;
          const auto& [character, bytes] = characters[firstOfThree + (i * 5 + length) % kinds];
          text += character;
          expected += bytes;
        }
        text += ending;
        expected += endingBytes;
        // The room the text may take, and after it bytes that must stay as they are.
        std::vector<char> room(3 * text.size() + 8, '~');
        const std::size_t written = encodeUtf8Into(text, room.data());
        EXPECT_EQ(std::string(room.data(), written), expected) << length << " characters";
        EXPECT_EQ(std::string(room.end() - 8, room.end()), "~~~~~~~~") << length << " characters";
        std::string out;
        appendEncodedUtf8(text, out);
        EXPECT_EQ(out, expected) << length << " characters, a stretch at a time";
      }
    }
  }
}

// Words of two-byte letters are encoded four and eight at a time: a run of every length, broken
// anywhere by a character of another length (the two-byte range's neighbours among them), must
// come out as each character alone would.
TEST(EncodeUtf8, WordsOfTwoByteLettersComeOutWhateverBreaksThem) {
  const std::pair<char16_t, std::string> letters[] = {
      {u'\u0080', "\xC2\x80"}, {u'\u0416', "\xD0\x96"}, {u'\u05D0', "\xD7\x90"}, {u'\u07FF', "\xDF\xBF"}};
  const std::pair<char16_t, std::string> breaks[] = {
      {u'\u007F', "\x7F"}, {u' ', " "}, {u'\u0800', "\xE0\xA0\x80"}, {char16_t(0xD800), "\xEF\xBF\xBD"}};
  for (std::size_t length = 1; length <= 40; ++length) {
    for (const auto& [broken, brokenBytes] : breaks) {
      // at == length: the run unbroken, then the character after it.
      for (std::size_t at = 0; at <= length; ++at) {
        std::u16string text;
        std::string expected;
        for (std::size_t i = 0; i < length; ++i) {
          const auto& [letter, bytes] = i == at ? std::pair{broken, brokenBytes} : letters[i % 4];
          text.push_back(letter);
          expected += bytes;
        }
        if (at == length) {
          text.push_back(broken);
          expected += brokenBytes;
        }
        std::vector<char> room(3 * text.size() + 8, '~');
        const std::size_t written = encodeUtf8Into(text, room.data());
        EXPECT_EQ(std::string(room.data(), written), expected) << length << " letters, at " << at;
        EXPECT_EQ(std::string(room.end() - 8, room.end()), "~~~~~~~~") << length << " letters";
      }
    }
  }
}

// Well-formed UTF-8 measured and walked in UTF-16 units agrees with decoding it: for texts of
// every mix of one- to four-byte characters, the length is the decoded length, and a walk to any
// unit stops at the character holding it, eight-byte steps cutting characters anywhere.
TEST(Utf8Units, MeasureAndWalkAsDecodingWould) {
  const std::string characters[] = {"a", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"};
  std::mt19937 random(7);
  auto next = [&random](std::size_t below) { return random() % below; };
  for (int round = 0; round < 200; ++round) {
    std::string text;
    const std::size_t length = next(60);
    // Characters of one kind, or of a few neighbouring kinds.
    const std::size_t first = next(4);
    const std::size_t kinds = 1 + next(4 - first);
    for (std::size_t i = 0; i < length; ++i) text += characters[first + next(kinds)];
    const std::size_t units = decodeUtf8(text).size();
    ASSERT_EQ(utf16Length(text), units) << text;
    for (std::size_t wanted = 0; wanted <= units; ++wanted) {
      Utf8UnitCursor cursor(text);
      cursor.moveTo(wanted);
      const std::size_t before = decodeUtf8(text.substr(0, cursor.byte())).size();
      ASSERT_EQ(cursor.unit(), before) << text << " to " << wanted;
      const bool insidePair = cursor.unit() + 1 == wanted && cursor.lead() >= 0xF0;
      ASSERT_TRUE(cursor.unit() == wanted || insidePair) << text << " to " << wanted;
    }
  }
}

TEST(ConversionsUntilNul, StopAtTheFirstNul) {
  EXPECT_EQ(detail::encodeUntilNul(std::u16string(u"ab\0c", 4), ansi()), "ab");
  EXPECT_EQ(detail::decodeUntilNul(std::string("ab\0c", 4), ansi()), u"ab");
  EXPECT_EQ(detail::decodeUntilNul("\xC3\xA9", CodePage::utf8()), u"\u00E9");
}

}  // namespace
}  // namespace lexdraft
