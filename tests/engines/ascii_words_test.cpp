#include "engines/ascii_words.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace lexdraft {
namespace {

bool isStop(char c) {
  auto b = static_cast<unsigned char>(c);
  return b == 0 || b >= 128 || c == '\\' || c == '{' || c == '|' || c == '}';
}

bool isCloser(const std::string& text, std::size_t p) {
  return text[p] == ';' || text[p] == '}' || (text[p] == 'P' && p > 0 && text[p - 1] == '\\');
}

// The block-wise walk must give what the rule gives one byte at a time, across block boundaries,
// from any starting point and with a word carried in from before.
TEST(AsciiWords, AgreeWithTheRuleByteByByte) {
  std::mt19937 random(11);
  const std::string alphabet = "aZ-09 ?.'\tP;";
  const std::string stops[] = {"\\", "{", "|", "}", std::string(1, '\0'), "\xE9", "\\P"};
  std::vector<ByteBlock> blocks;
  for (int i = 0; i < 20'000; ++i) {
    std::string text;
    const int length = random() % 300;
    for (int j = 0; j < length; ++j) {
      // Long words and long numbers cross block boundaries now and then.
      if (random() % 50 == 0) text += std::string(random() % 90, "ab1"[random() % 3]);
      text += alphabet[random() % alphabet.size()];
    }
    for (int stop = random() % 6; stop > 0; --stop)
      text.insert(random() % (text.size() + 1), stops[random() % std::size(stops)]);
    classifyLine(text, blocks);
    const std::size_t from = random() % (text.size() + 1);
    std::size_t to = from;
    while (to < text.size() && !isStop(text[to])) ++to;
    ASSERT_EQ(nextMarked(blocks, &ByteBlock::stop, from, text.size()), to) << text << " @" << from;
    std::size_t closer = from;
    while (closer < text.size() && !isCloser(text, closer)) ++closer;
    ASSERT_EQ(nextMarked(blocks, &ByteBlock::closer, from, text.size()), closer)
        << text << " @" << from;
    for (std::uint32_t ignore : {0u, 1u}) {
      WordTally carried{ignore};
      carried.add(kAsciiWordFlags['7']);  // a word with a digit runs on into the range
      WordTally byBlocks = carried;
      WordTally byBytes = carried;
      tallyRange(blocks, from, to, byBlocks);
      for (std::size_t p = from; p < to; ++p)
        byBytes.add(kAsciiWordFlags[static_cast<unsigned char>(text[p])]);
      ASSERT_EQ(byBlocks.inWord, byBytes.inWord) << text;
      ASSERT_EQ(byBlocks.hasDigit, byBytes.hasDigit) << text;
      ASSERT_EQ(byBlocks.finish(), byBytes.finish()) << text << " ignore " << ignore;
    }
  }
}

TEST(AsciiWords, PAfterABackslashInThePreviousBlockCloses) {
  std::vector<ByteBlock> blocks;
  for (std::size_t at : {0, 62, 63, 64, 126, 127, 128}) {
    std::string text(200, 'x');
    text[at] = '\\';
    text[at + 1] = 'P';
    text[at + 3] = 'P';  // no backslash before it
    classifyLine(text, blocks);
    EXPECT_EQ(nextMarked(blocks, &ByteBlock::closer, 0, text.size()), at + 1) << at;
    EXPECT_EQ(nextMarked(blocks, &ByteBlock::closer, at + 2, text.size()), text.size()) << at;
  }
}

}  // namespace
}  // namespace lexdraft
