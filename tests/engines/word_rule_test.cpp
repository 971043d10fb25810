#include "engines/word_rule.h"

#include <gtest/gtest.h>

#include "foundations/utf8.h"

namespace lexdraft {
namespace {

struct WordCase {
  const char* text;  // UTF-8
  std::uint64_t ignoringNumbers;
  std::uint64_t countingNumbers;
};

TEST(CountWords, WordRuleOnAWesternCodePage) {
  const CodePage ansi = CodePage::windows1252();
  const WordCase cases[] = {
      {"", 0, 0},
      {"Hello world", 2, 2},
      {"HELLO, World!", 2, 2},
      {"Room 101", 1, 2},
      {"101 Room", 1, 2},
      {"9", 0, 1},
      {"end9", 0, 1},  // a text that ends inside a word with a digit
      {" ,.;:!\"()'", 0, 0},
      {"???", 3, 3},
      {"What?", 2, 2},
      {"a?b", 3, 3},
      {"x-ray", 1, 1},
      {"--", 1, 1},
      {"don't", 2, 2},
      {"a\tb\r\nc", 3, 3},
      {"A4 747 R-12 101", 0, 4},
      {"3rd", 0, 1},
      {"café", 1, 1},  // é is in the code page: it only separates
      {"naïve", 2, 2},
      {"€uro", 1, 1},
      {"ÀB", 1, 1},
      {"中文", 2, 2},  // characters the code page lacks are words of their own
      {"abc中", 2, 2},
      {"中abc", 2, 2},
      {"x中9", 2, 3},
      {"Āb", 2, 2},  // no best fit: Ā is not "A"
      {"K", 1, 1},   // KELVIN SIGN is no ASCII letter, whatever lower-casing does to it
      {"𝐀", 2, 2},   // a character above U+FFFF is two code units the code page lacks
      {"Ünïcödé", 3, 3},
  };
  for (const WordCase& c : cases) {
    std::u16string text = decodeUtf8(c.text);
    EXPECT_EQ(countWords(text, true, ansi), c.ignoringNumbers) << c.text;
    EXPECT_EQ(countWords(text, false, ansi), c.countingNumbers) << c.text;
  }
}

TEST(CountWords, LoneCharactersFollowTheCodePage) {
  const struct {
    const char* codePage;
    const char* text;
    std::uint64_t words;
  } cases[] = {
      {"windows-1252", "Привет мир", 9},
      {"windows-1251", "Привет мир", 0},
      {"windows-1251", "Привет mir", 1},
      {"windows-1251", "café", 2},  // é is not in the Cyrillic page
      {"windows-932", "日本語の図面", 0},
      {"windows-932", "日本語? plan", 2},
      {"windows-932", "한국", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(countWords(decodeUtf8(c.text), true, CodePage::open(c.codePage)), c.words)
        << c.codePage << ": " << c.text;
  }
}

TEST(CountWords, HasNoLimitOfSixteenBits) {
  std::u16string text;
  for (int i = 0; i < 40'000; ++i) text += u"w ";
  EXPECT_EQ(countWords(text, true, CodePage::windows1252()), 40'000u);
}

TEST(CountWords, AsciiShortcutHoldsForAnsiCodePages) {
  EXPECT_TRUE(representsAsciiExceptQuestionMark(CodePage::windows1252()));
  EXPECT_TRUE(representsAsciiExceptQuestionMark(CodePage::open("windows-1251")));
  EXPECT_TRUE(representsAsciiExceptQuestionMark(CodePage::open("windows-932")));
}

}  // namespace
}  // namespace lexdraft
