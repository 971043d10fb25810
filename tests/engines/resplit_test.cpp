/*
 * Checks how resplitMText turns an intermediate drawing into the target: a long group-1 value
 * behind an AcDbMText marker comes out as group-3 chunks with the rest in a closing group 1, while
 * other lines are copied, but for a few exceptions the tables list. The tests go through
 * resplit(), which writes the input lines to a file, runs the pass and splits the result into
 * lines again. mtext() builds the usual input and cut() the expected output, so most rows of the
 * tables differ only in the value and where it is cut. The last two tests have no fixed expected
 * chunks: one compares two spellings of the same text, the other checks properties of the chunks
 * and joins them again.
 */
#include "engines/resplit.h"

#include <gtest/gtest.h>

#include <random>

#include "foundations/utf8.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::crlfLines;
using testing::TempDir;

// Runs the pass over the lines (bytes) of an intermediate drawing and returns the target's lines.
std::vector<std::string> resplit(std::int32_t ver, const std::vector<std::string>& lines,
                                 const std::string& ending = "\r\n",
                                 const CodePage& page = CodePage::windows1252()) {
  TempDir dir;
  std::string bytes;
  for (const std::string& line : lines) bytes += line + ending;
  testing::writeFile(dir.file("in.bak"), bytes);
  {
    // Reader and writer live in a scope of their own, so both are gone before the target is read
    // back below.
    AnsiLineReader in(dir.file("in.bak"));
    AnsiLineWriter out(dir.file("out.dxf"));
    resplitMText(in, out, ver, page);
    out.commit();
  }
  std::string written = testing::readFile(dir.file("out.dxf"));
  std::vector<std::string> out;
  // The input may end its lines in LF, but the split counts on CR LF after each output line, the
  // last one included.
  for (std::size_t at = 0; at < written.size();) {
    std::size_t end = written.find("\r\n", at);
    out.push_back(written.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

std::string repeat(const std::string& piece, std::size_t times) {
  std::string s;
  for (std::size_t i = 0; i < times; ++i) s += piece;
  return s;
}

const std::string a254 = repeat("a", 254);

// An MTEXT object around a value.
std::vector<std::string> mtext(const std::string& value) {
  return {"AcDbMText", "  1", value};
}

// Gives the lines expected for a cut value: group 3 before each chunk but the last, group 1 before
// the last. cut({a254, "z"}) is AcDbMText, "  3", 254 times a, "  1", "z"; with a single chunk the
// result equals mtext().
std::vector<std::string> cut(std::vector<std::string> chunks) {
  std::vector<std::string> lines = {"AcDbMText"};
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    lines.push_back(i + 1 < chunks.size() ? "  3" : "  1");
    lines.push_back(chunks[i]);
  }
  return lines;
}

// The version decides how the bytes are read: in these tables 1021 takes them as UTF-8, 1015 by
// the code page, windows-1252 unless a test passes another.
struct ResplitCase {
  const char* what;
  std::int32_t ver;
  std::vector<std::string> in;
  std::vector<std::string> out;
};

// The limit is 254 UTF-16 units a chunk, and a cut that would fall inside an escape, a
// two-character code or a surrogate pair moves back to its start.
TEST(Resplit, CutsLongMTextValuesIntoChunks) {
  const std::string b600 = repeat("b", 600);
  // Seven characters long, which fixes the offsets below: from +247 it ends at 254 and still fits,
  // from +250 it would end at 257 and so opens the next chunk. A two-character code or a surrogate
  // pair fits from +252 and moves from +253.
  const std::string escape = "\\U+4E2D";
  const ResplitCase cases[] = {
      {"254 characters stay whole", 1015, mtext(a254), mtext(a254)},
      {"255 become 254 + 1", 1015, mtext(a254 + "z"), cut({a254, "z"})},
      {"600 become 254 + 254 + 92", 1015, mtext(b600),
       cut({b600.substr(0, 254), b600.substr(254, 254), b600.substr(508)})},
      {"escape at +250 opens the next chunk", 1015,
       mtext(repeat("a", 250) + escape + repeat("c", 20)),
       cut({repeat("a", 250), escape + repeat("c", 20)})},
      {"escape at +247 ends inside the chunk", 1015,
       mtext(repeat("a", 247) + escape + repeat("c", 20)),
       cut({repeat("a", 247) + escape, repeat("c", 20)})},
      {"of two escapes the later one counts", 1015,
       mtext(repeat("a", 248) + "\\U+4\\U+4E2D" + repeat("c", 20)),
       cut({repeat("a", 248) + "\\U+4", escape + repeat("c", 20)})},
      {"\\P at +253 stays whole", 1015, mtext(repeat("a", 253) + "\\Pxyz"),
       cut({repeat("a", 253), "\\Pxyz"})},
      {"\\L at +253 stays whole", 1015, mtext(repeat("a", 253) + "\\Lxyz"),
       cut({repeat("a", 253), "\\Lxyz"})},
      {"^I at +253 stays whole", 1015, mtext(repeat("a", 253) + "^Ixyz"),
       cut({repeat("a", 253), "^Ixyz"})},
      {"\\P at +252 is cut after it", 1015, mtext(repeat("a", 252) + "\\Pxyz"),
       cut({repeat("a", 252) + "\\P", "xyz"})},
      {"OPEN: keeps a long value whole", 1015, mtext(b600 + "OPEN:"), mtext(b600 + "OPEN:")},
      {"a chunk cut in the middle of a long value", 1015,
       mtext(repeat("a", 254) + repeat("a", 249) + escape), cut({a254, repeat("a", 249), escape})},
      {"UTF-8: characters are counted, not bytes", 1021, mtext(repeat("\xC3\xA9", 254)),
       mtext(repeat("\xC3\xA9", 254))},
      {"UTF-8: 300 characters become 254 + 46", 1021, mtext(repeat("\xE4\xB8\xAD", 300)),
       cut({repeat("\xE4\xB8\xAD", 254), repeat("\xE4\xB8\xAD", 46)})},
      {"ANSI bytes are characters", 1015, mtext(repeat("\xE9", 300)),
       cut({repeat("\xE9", 254), repeat("\xE9", 46)})},
      {"a surrogate pair is never cut", 1021,
       mtext(repeat("a", 253) + "\xF0\x9F\x98\x80" + repeat("b", 10)),
       cut({repeat("a", 253), "\xF0\x9F\x98\x80" + repeat("b", 10)})},
      {"a pair that fits ends the chunk", 1021,
       mtext(repeat("a", 252) + "\xF0\x9F\x98\x80" + repeat("b", 10)),
       cut({repeat("a", 252) + "\xF0\x9F\x98\x80", repeat("b", 10)})},
  };
  for (const ResplitCase& c : cases) EXPECT_EQ(resplit(c.ver, c.in), c.out) << c.what;
}

TEST(Resplit, CopiesEverythingElse) {
  // Longer than 254, so that a value wrongly taken for MTEXT would show up as cut.
  const std::string b300 = repeat("b", 300);
  // Lines go in pairs of group code and value, so a value such as "  3" must not be taken for the
  // next code. A code 1 or 3 is written only once its value has come, because a cut turns the 1
  // into a 3; this is why one on the last line drops out.
  const ResplitCase cases[] = {
      {"group 1 outside MTEXT", 1015, {"AcDbText", "  1", b300}, {"AcDbText", "  1", b300}},
      {"a later subclass marker ends MTEXT",
       1015,
       {"AcDbMText", "AcDbXrecord", "  1", b300},
       {"AcDbMText", "AcDbXrecord", "  1", b300}},
      {"subclass markers in any case",
       1015,
       {"AcDbMText", "ACDBX", "  1", b300},
       {"AcDbMText", "ACDBX", "  1", b300}},
      {"blank group-3 values of MTEXT become empty",
       1015,
       {"AcDbMText", "  3", "", "  3", "   ", "  3", " text ", "  1", "x"},
       {"AcDbMText", "  3", "", "  3", "", "  3", " text ", "  1", "x"}},
      {"blank group-3 values elsewhere stay as they are",
       1015,
       {"AcDbLinetypeTableRecord", "  3", repeat(" ", 44), "AcDbMText", "AcDbXrecord", "  3", " ",
        "  3", ""},
       {"AcDbLinetypeTableRecord", "  3", repeat(" ", 44), "AcDbMText", "AcDbXrecord", "  3", " ",
        "  3", ""}},
      {"no subclass markers: blanks stay too", 1009, {"  3", "  "}, {"  3", "  "}},
      {"chunks before a short MTEXT value stay",
       1021,
       {"AcDbMText", "  3", "", "  1", "joined", "  0"},
       {"AcDbMText", "  3", "", "  1", "joined", "  0"}},
      {"no subclass markers: line for line",
       1009,
       {"  0", "TEXT", "  1", b300, "  0", "EOF"},
       {"  0", "TEXT", "  1", b300, "  0", "EOF"}},
      {"a group-3 value reading like a group code is a value",
       1015,
       {"AcDbAttributeDefinition", "  3", "  3", " 70", "     0"},
       {"AcDbAttributeDefinition", "  3", "  3", " 70", "     0"}},
      {"an MTEXT value reading like a group code is a value",
       1015,
       {"AcDbMText", "  1", "  3", " 73", "     1", "  1", "  1", "  0"},
       {"AcDbMText", "  1", "  3", " 73", "     1", "  1", "  1", "  0"}},
      {"a held code on the last line is not written", 1015, {"AcDbMText", "  1"}, {"AcDbMText"}},
      {"a group 3 on the last line is not written", 1015, {"x", "  3"}, {"x"}},
      {"non-ASCII lines come back for their version",
       1021,
       {"\xE5\xB8\x83\xE5\xB1\x80", "  3", "\xC3\xA9"},
       {"\xE5\xB8\x83\xE5\xB1\x80", "  3", "\xC3\xA9"}},
      {"ANSI lines come back byte for byte",
       1015,
       {"\x80\x81\xFF", "  3", "\xE9"},
       {"\x80\x81\xFF", "  3", "\xE9"}},
  };
  for (const ResplitCase& c : cases) EXPECT_EQ(resplit(c.ver, c.in), c.out) << c.what;
}

struct ByteCutCase {
  const char* what;
  const char* page;
  std::int32_t ver;
  std::vector<std::string> in;
  std::vector<std::string> out;
};

// In a multi-byte code page the limit is 250 bytes, not 254 characters, and it holds for ASCII
// text too. The version comes first: a 1021 drawing is cut by characters even when the page is
// windows-936.
TEST(Resplit, CutsByBytesInMultiByteCodePages) {
  const std::string zhong = "\xD6\xD0";  // 中 in GBK
  const std::string biao = "\x95\x5C";   // 表 in Shift-JIS: its second byte is a backslash
  // Characters of two bytes make 125 to a full chunk. After a leading "a" only 124 fit, 1 + 248 =
  // 249 bytes, as one more would reach 251. In the Shift-JIS row "\P" ends at 248 + 2 = 250 and
  // stays; in the Johab row it would end at 251 and moves on.
  const ByteCutCase cases[] = {
      {"250 bytes stay whole", "windows-936", 1015, mtext(repeat(zhong, 125)),
       mtext(repeat(zhong, 125))},
      {"200 characters, 400 bytes: 250 + 150", "windows-936", 1015, mtext(repeat(zhong, 200)),
       cut({repeat(zhong, 125), repeat(zhong, 75)})},
      {"a character never falls apart", "windows-936", 1015, mtext("a" + repeat(zhong, 130)),
       cut({"a" + repeat(zhong, 124), repeat(zhong, 6)})},
      {"ASCII by bytes too", "windows-936", 1015, mtext(a254), cut({repeat("a", 250), "aaaa"})},
      {"an escape stays whole", "windows-936", 1015, mtext(repeat("a", 246) + "\\U+0E01" + "bc"),
       cut({repeat("a", 246), "\\U+0E01bc"})},
      {"OPEN: keeps a long value whole", "windows-936", 1015, mtext(repeat(zhong, 200) + "OPEN:"),
       mtext(repeat(zhong, 200) + "OPEN:")},
      {"Shift-JIS backslash bytes are no codes", "windows-932", 1015,
       mtext(repeat(biao, 124) + "\\P" + repeat(biao, 10)),
       cut({repeat(biao, 124) + "\\P", repeat(biao, 10)})},
      {"Korean", "windows-949", 1015, mtext(repeat("\xC7\xD1", 126)),
       cut({repeat("\xC7\xD1", 125), "\xC7\xD1"})},
      {"Big5", "windows-950", 1015, mtext(repeat("\xA4\xA4", 126)),
       cut({repeat("\xA4\xA4", 125), "\xA4\xA4"})},
      // Johab second bytes from 41 up: 89 5C is one syllable, no "\\" code.
      {"Johab backslash bytes are no codes", "johab", 1015,
       mtext("a" + repeat("\x89\x5C", 124) + "\\P" + repeat("\xD0\x65", 10)),
       cut({"a" + repeat("\x89\x5C", 124), "\\P" + repeat("\xD0\x65", 10)})},
      {"other lines byte for byte",
       "windows-936",
       1015,
       {"AcDbText", "  1", repeat(zhong, 200), "  3", zhong},
       {"AcDbText", "  1", repeat(zhong, 200), "  3", zhong}},
      {"single-byte code pages: by characters", "windows-1251", 1015, mtext(repeat("\xC6", 300)),
       cut({repeat("\xC6", 254), repeat("\xC6", 46)})},
      {"UTF-8 drawings: by characters", "windows-936", 1021, mtext(repeat("\xE4\xB8\xAD", 254)),
       mtext(repeat("\xE4\xB8\xAD", 254))},
  };
  for (const ByteCutCase& c : cases)
    EXPECT_EQ(resplit(c.ver, c.in, "\r\n", CodePage::open(c.page)), c.out) << c.what;
}

// Well-formed UTF-8 values are cut by their UTF-16 units without being decoded; a malformed one is
// decoded and cut as units. With U+FFFD written out in the one and a stray byte in its place in
// the other, the units are the same, and so must be the chunks, whatever characters stand where
// the cuts fall.
TEST(Resplit, Utf8ValuesAreCutAsTheirDecodedUnitsWouldBe) {
  // "OPEN" comes without its colon, and no piece has one, so no value is kept whole on account of
  // "OPEN:".
  const std::string pieces[] = {"a",  " ",   "\\U+4E2D", "\\P", "\\L",        "^I",
                                "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "OPEN"};
  // A fixed seed, and a plain remainder instead of a library distribution, give the same values on
  // each run, so a failing round can be repeated.
  std::mt19937 random(12345);
  auto next = [&random](std::size_t below) { return random() % below; };
  for (int round = 0; round < 300; ++round) {
    std::string value;
    // From 240 to 1439 bytes, so that some values stay below the limit and others need several
    // chunks.
    const std::size_t length = 240 + next(1200);
    // Mostly one kind of piece, as text is, with the others strewn in.
    const std::size_t main = next(std::size(pieces));
    while (value.size() < length)
      value += pieces[next(4) == 0 ? next(std::size(pieces)) : main];
    const std::size_t at = next(value.size());
    // Steps back over continuation bytes (10xxxxxx), so that the insertion splits no character:
    // from the third byte of E4 B8 AD it goes back two. It may still fall inside an escape or a
    // code, but then does so in both values alike.
    std::size_t start = at;  // a character's start
    while (start > 0 && (static_cast<unsigned char>(value[start]) & 0xC0) == 0x80) --start;
    const std::string before = value.substr(0, start);
    const std::string after = value.substr(start);
    // EF BF BD is U+FFFD in UTF-8, while FF occurs in no well-formed UTF-8 and decodes to a single
    // U+FFFD.
    const std::vector<std::string> wellFormed = resplit(1021, mtext(before + "\xEF\xBF\xBD" + after));
    const std::vector<std::string> decoded = resplit(1021, mtext(before + "\xFF" + after));
    ASSERT_EQ(wellFormed, decoded) << "round " << round;
  }
}

TEST(Resplit, LongValuesHaveNoLengthLimit) {
  // Far beyond position 32514, where 16-bit positions would overflow.
  std::string value;
  // The running number makes each piece different, so a lost or swapped chunk shows in the joined
  // text, and its growing length shifts the codes against the cuts.
  for (int i = 0; value.size() < 100'000; ++i) {
    value += 'w';
    value += std::to_string(i);
    value += "\\P\\U+4E2D ";
  }
  std::vector<std::string> out = resplit(1015, mtext(value), "\n");
  // The marker and one pair of code and value are the least there can be; without them the loop
  // below would check nothing.
  ASSERT_GE(out.size(), 3u);
  std::string joined;
  for (std::size_t i = 1; i + 1 < out.size(); i += 2) {
    EXPECT_EQ(out[i], i + 2 < out.size() ? "  3" : "  1");
    EXPECT_LE(out[i + 1].size(), 254u);
    if (i + 2 < out.size()) {
      // A cut moves back six characters at most: an escape of seven that does not fit starts at
      // +248 or later, since one from +247 ends at 254. The last chunk may be shorter.
      EXPECT_GE(out[i + 1].size(), 248u);
    }
    // No chunk ends inside an escape or a two-character code.
    EXPECT_EQ(out[i + 1].find("\\U+", out[i + 1].size() > 6 ? out[i + 1].size() - 6 : 0),
              std::string::npos);
    // The search above begins six characters from the end because a whole escape needs seven: one
    // starting there would be cut off, while one ending the chunk starts before that point and is
    // not found.
    EXPECT_NE(out[i + 1].back(), '\\');
    joined += out[i + 1];
  }
  // Joined with nothing between them, the chunks must give the value back, so a cut neither drops
  // nor adds characters, not even a space beside it.
  EXPECT_EQ(joined, value);
}

}  // namespace
}  // namespace lexdraft
