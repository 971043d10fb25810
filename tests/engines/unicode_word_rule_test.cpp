#include "engines/unicode_word_rule.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "foundations/utf8.h"

namespace lexdraft {
namespace {

struct WordCase {
  std::u16string text;
  std::uint64_t words;
  std::uint64_t wordsWithoutDigitWords;
};

TEST(WordRule, CountsWordsOfEveryScript) {
  const WordCase cases[] = {
      {u"caf\u00E9 na\u00EFve", 2, 2},
      {u"pot\u0159eba", 1, 1},
      {u"\u041F\u043E\u0434\u043F\u0438\u0441\u044C \u0438 \u0434\u0430\u0442\u0430", 3, 3},
      {u"\u5F00\u5173 ok", 3, 3},
      {u"don't", 2, 2},
      {u"x-ray", 1, 1},
      {u"--", 1, 1},
      {u"Gr\u00F6\u00DFe 12mm", 2, 1},
      {u"Wall?", 1, 1},
      {u"???", 0, 0},
      {u"Room 101", 2, 1},
      {u"3rd R-12 A4", 3, 0},
      {u"", 0, 0},
      {u" \t.,;:!", 0, 0},
      {u"HELLO, World!", 2, 2},
      // Combining marks continue a word and start none.
      {u"e\u0301te\u0301", 1, 1},
      {u"\u0301abc", 1, 1},
      {u"a \u0301 b", 2, 2},
      {u"\u0301 \u20DD", 0, 0},
      // Chinese and Japanese characters are a word each, and end the word before them.
      {u"abc\u4E2D", 2, 2},
      {u"\u4E2D12", 2, 1},
      {u"\u3072\u3089\u304C\u306A", 4, 4},   // hiragana
      {u"\u30AB\u30BF\u30AB\u30CA", 4, 4},   // katakana
      {u"\u304B\u3099", 1, 1},               // kana and a combining voicing mark
      {u"\uFF76\uFF9E", 1, 1},               // half-width kana and voicing mark
      {u"\u30AB\u30FB\u30BF \u309B", 2, 2},  // the middle dot and "゛" separate
      {u"\u4EBA\u3005", 2, 2},               // the iteration mark
      {u"\U00020000\U00020001", 2, 2},       // beyond 16 bits
      {u"a\U00020000b", 3, 3},
      {u"\U0002A6E0", 1, 1},  // unassigned in an ideograph block
      {u"\uF900", 1, 1},
      {u"\u3131\uD55C\uAD6D\uC5B4 \uBB38\uC7A5", 2, 2},  // Korean is written with spaces
      // Digits of other scripts are digits; other numbers and symbols separate.
      {u"\u0663\u0664", 1, 0},
      {u"\uFF11\uFF12", 1, 0},
      {u"\u216B \u00B2 \u00BD", 0, 0},
      {u"ok \U0001F600 go", 2, 2},
      {u"ok\U0001F600go", 2, 2},
      {u"a\u2010b", 2, 2},  // only "-" joins
      // A lone surrogate separates.
      {u"a\xD800"
       u"b",
       2, 2},
      {u"a\xDC00"
       u"b",
       2, 2},
      // As the code-page rule had them.
      {u"9", 1, 0},
      {u"end9", 1, 0},
      {u"101 Room", 2, 1},
      {u"A4 747 R-12 101", 4, 0},
      {u"a\tb\r\nc", 3, 3},
      {u" ,.;:!\"()'", 0, 0},
      // What the code page once decided: "?" and characters it lacks were words of their own,
      // letters it has separated.
      {u"a?b", 2, 2},
      {u"\u20ACuro", 1, 1},
      {u"\u00DCn\u00EFc\u00F6d\u00E9", 1, 1},
      {u"\u0100b", 1, 1},
      {u"\u212A", 1, 1},      // KELVIN SIGN is a letter
      {u"\U0001D400", 1, 1},  // MATHEMATICAL BOLD CAPITAL A, above U+FFFF
      {u"x\u4E2D9", 3, 2},
      {u"\u041F\u0440\u0438\u0432\u0435\u0442 \u043C\u0438\u0440", 2, 2},
  };
  for (const auto& c : cases) {
    const std::string shown = encodeUtf8(c.text);
    EXPECT_EQ(countWords(c.text, false), c.words) << shown;
    EXPECT_EQ(countWords(c.text, true), c.wordsWithoutDigitWords) << shown;
  }
}

TEST(WordRule, HasNoLimitOfSixteenBits) {
  std::u16string text;
  for (int i = 0; i < 40'000; ++i) text += u"w ";
  EXPECT_EQ(countWords(text, true), 40'000u);
}

TEST(WordRule, CountsAcrossPieces) {
  WordCounter counter(false);
  counter.add(u"ab");
  counter.addAscii("cd ");
  counter.add(u"\xD840");  // a surrogate pair split between two pieces
  counter.add(u"\xDC00x");
  counter.endText();
  EXPECT_EQ(counter.words, 3u);  // "abcd", U+20000, "x"

  WordCounter texts(true);
  texts.addAscii("A4");
  texts.endText();
  texts.addAscii("b");
  texts.add(u"\xD840");
  texts.endText();  // the lone surrogate separates; the texts do not join
  texts.add(u"c");
  texts.endText();
  EXPECT_EQ(texts.words, 2u);

  WordCounter loneHigh(false);
  loneHigh.add(u"a\xD840");
  loneHigh.addAscii("b");
  loneHigh.endText();
  EXPECT_EQ(loneHigh.words, 2u);
}

// Long texts go 64 units at a time; a character at a time is the reference.
std::uint64_t countOneAtATime(std::u16string_view text, bool ignore) {
  WordCounter counter(ignore);
  for (std::size_t i = 0; i < text.size(); ++i) counter.add(text.substr(i, 1));
  counter.endText();
  return counter.words;
}

TEST(WordRule, LongTextsCountAsOneCharacterAtATime) {
  std::mt19937 random(3);
  const char alphabet[] = "aZ09- \t?'.;\\{}|x\x7F";
  const std::u16string other[] = {u"\u00E9", u"\u0301", u"\u4E2D",     u"\U00020000",
                                  u"\xD800", u"\u0663", u"\U0001F600", u"\uAC00",
                                  u"\u00D7", u"\u00AA", u"\u00B2",     u"\u00A0"};
  for (int i = 0; i < 20000; ++i) {
    std::string bytes;
    const int length = static_cast<int>(random() % 200);  // whole blocks of 64 and tails
    for (int k = 0; k < length; ++k) bytes.push_back(alphabet[random() % (sizeof alphabet - 1)]);
    std::u16string text(bytes.begin(), bytes.end());
    for (bool ignore : {false, true}) {
      const std::uint64_t expected = countOneAtATime(text, ignore);
      ASSERT_EQ(countWords(text, ignore), expected) << bytes;
      ASSERT_EQ(countAsciiWords(bytes, ignore), expected) << bytes;
    }
    // Some blocks not ASCII, and a surrogate pair across a block boundary.
    for (int k = 0; k < 3 && !text.empty(); ++k)
      text.insert(random() % text.size(), other[random() % std::size(other)]);
    for (bool ignore : {false, true})
      ASSERT_EQ(countWords(text, ignore), countOneAtATime(text, ignore)) << encodeUtf8(text);
  }
  EXPECT_EQ(countAsciiWords("caf\xE9 x", false), 2u);  // a byte from 80 up separates
}

// Blocks of units below 100 are classed sixteen at a time, apart from ICU's table: every such
// character, between letters, between digits and on its own, as a character at a time has it.
TEST(WordRule, EveryCharacterBelow100CountsAsOneAtATime) {
  for (char16_t c = 1; c < 0x100; ++c) {
    const std::u16string one(1, c);
    const std::u16string texts[] = {u"abc" + one + u"def", u"12" + one + u"34 x" + one,
                                    one + u"       " + one, u"a-" + one + one + u"-9 ;"};
    for (const std::u16string& text : texts) {
      for (bool ignore : {false, true})
        ASSERT_EQ(countWords(text, ignore), countOneAtATime(text, ignore))
            << "U+" << std::hex << static_cast<int>(c) << (ignore ? " ignoring digit words" : "");
    }
  }
}

}  // namespace
}  // namespace lexdraft
