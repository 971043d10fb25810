/*
 * Checks where chunkCutsByBytes divides a UTF-16 string so that each chunk, once encoded in a code
 * page, stays within a byte limit, 250 unless another is given. Two tests compare the cuts with
 * hand-worked positions; the third builds random strings from units of known size and replays the
 * cuts over them. Cuts are indexes into the UTF-16 string and not byte offsets, and the end of the
 * string is not listed among them.
 */
#include "foundations/byte_chunks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "foundations/utf8.h"

namespace lexdraft {
namespace {

using Cuts = std::vector<std::size_t>;

// Opened on first use and then shared, so the 2000 random rounds do not open the page again.
const CodePage& gbk() {
  static const CodePage page = CodePage::open("windows-936");
  return page;
}

std::u16string repeat(std::u16string_view text, std::size_t times) {
  std::u16string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

struct CutCase {
  const char* what;
  std::u16string value;
  Cuts cuts;
};

// In the case of one "a" and 200 two-byte characters, 1 + 124 * 2 makes 249 bytes; the next
// character would make 251, so the cut falls at index 125. A surrogate pair GBK lacks costs one
// byte but two indexes, hence the cut at 251 after 249 letters.
TEST(ChunkCutsByBytes, CutsByTheBytesOfTheCodePage) {
  const std::u16string ascii249 = repeat(u"a", 249);
  const CutCase cases[] = {
      {"fits", repeat(u"a", 250), {}},
      {"empty", u"", {}},
      {"ASCII, a byte each", repeat(u"a", 600), {250, 500}},
      {"Chinese, two bytes each", repeat(u"\u4E2D", 300), {125, 250}},
      {"a two-byte character does not fit in the last byte", u"a" + repeat(u"\u4E2D", 200), {125}},
      {"a character GBK lacks is one \"?\"", repeat(u"\u0E01", 300), {250}},
      // Escapes and two-character codes stay whole.
      {"\\U+ escape", repeat(u"a", 246) + u"\\U+4E2Dbc", {246}},
      {"\\U+ escape that fits", repeat(u"a", 243) + u"\\U+4E2Dbc", {250}},
      {"\\M+ escape", repeat(u"a", 243) + u"\\M+5BFAAbc", {243}},
      {"\\M+ escape that fits", repeat(u"a", 242) + u"\\M+5BFAAbc", {250}},
      {"not an \\M+ escape", repeat(u"a", 243) + u"\\M+9ZZZZbc", {250}},
      {"\\P", ascii249 + u"\\Pb", {249}},
      {"\\L", ascii249 + u"\\L", {249}},
      {"^I", ascii249 + u"^Ib", {249}},
      {"escaped backslash", ascii249 + u"\\\\b", {249}},
      {"escaped backslash, then P", repeat(u"a", 248) + u"\\\\Pb", {250}},
      {"surrogate pair", ascii249 + u"\U00020000" + u"b", {251}},
      {"surrogate pair after a backslash", ascii249 + u"\\\U00020000" + u"b", {249}},
  };
  for (const auto& c : cases) EXPECT_EQ(chunkCutsByBytes(c.value, gbk()), c.cuts) << c.what;
}

TEST(ChunkCutsByBytes, OtherMultiByteCodePagesAndLimits) {
  const CodePage sjis = CodePage::open("windows-932");
  // Half-width katakana are one byte in Shift-JIS.
  EXPECT_EQ(chunkCutsByBytes(repeat(u"\uFF76", 300), sjis), (Cuts{250}));
  EXPECT_EQ(chunkCutsByBytes(repeat(u"\u65E5", 300), sjis), (Cuts{125, 250}));
  // A character beyond 16 bits takes four bytes in UTF-8 and stays whole.
  EXPECT_EQ(chunkCutsByBytes(repeat(u"a", 248) + u"\U00020000", CodePage::utf8()), (Cuts{248}));
  EXPECT_EQ(chunkCutsByBytes(u"abcdefgh", gbk(), 3), (Cuts{3, 6}));
  // The escape takes 7 bytes against a limit of 3, yet stays whole in a chunk of its own.
  EXPECT_EQ(chunkCutsByBytes(u"\\U+4E2Dab", gbk(), 3), (Cuts{7}));  // a unit longer than a chunk
}

// Values of units no cut may split; every cut falls between two of them, no chunk exceeds the
// limit, and no chunk could have taken the next unit too.
TEST(ChunkCutsByBytes, ChunksAreFullAndWhole) {
  struct Unit {
    std::u16string text;
    std::size_t bytes;
  };
  // Sizes are those in GBK, where a character it lacks counts as one "?". A lone backslash must
  // not be added: it would join with the unit after it.
  const Unit units[] = {{u"a", 1},      {u" ", 1},          {u"\u4E2D", 2},   {u"\u00E9", 2},
                        {u"\u0E01", 1}, {u"\U0001F600", 1}, {u"\\U+4E2D", 7}, {u"\\M+5BFAA", 8},
                        {u"\\P", 2},    {u"\\\\", 2},       {u"^I", 2},       {u"\\f", 2}};
  // The fixed seed gives the same strings on every run, so a failure can be repeated.
  std::mt19937 random(5);
  for (int i = 0; i < 2000; ++i) {
    std::u16string value;
    std::vector<std::size_t> starts;  // where each unit begins
    std::vector<std::size_t> bytes;
    const int count = static_cast<int>(random() % 600);
    for (int k = 0; k < count; ++k) {
      const Unit& unit = units[random() % std::size(units)];
      starts.push_back(value.size());
      bytes.push_back(unit.bytes);
      value += unit.text;
    }
    const Cuts cuts = chunkCutsByBytes(value, gbk());
    std::size_t chunkBytes = 0;
    std::size_t next = 0;
    for (std::size_t k = 0; k < starts.size(); ++k) {
      if (next < cuts.size() && cuts[next] == starts[k]) {
        // A cut is justified only if this unit would have overflowed the chunk, as 249 + 2 does.
        ASSERT_GT(chunkBytes + bytes[k], kMaxChunkBytes) << "cut too early at " << starts[k];
        chunkBytes = 0;
        ++next;
      }
      ASSERT_TRUE(next >= cuts.size() || cuts[next] > starts[k]) << "cut inside a unit";
      chunkBytes += bytes[k];
      ASSERT_LE(chunkBytes, kMaxChunkBytes);
    }
    // Catches a cut inside the last unit or at the end of the string, which no later start would
    // expose.
    ASSERT_EQ(next, cuts.size());
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
      // Measures the chunks with the real encoder, independently of the sizes in the table.
      ASSERT_LE(gbk().encode(std::u16string_view(value).substr(from, cut - from)).size(),
                kMaxChunkBytes);
      from = cut;
    }
  }
}

}  // namespace
}  // namespace lexdraft
