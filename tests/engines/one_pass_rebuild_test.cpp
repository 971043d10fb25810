// Re-construction in one pass takes most skeleton lines in blocks and re-splits the intermediate
// drawing's blocks behind the merge; whatever stands where a block is cut, it must write what
// merging and then re-splitting the intermediate drawing write.
#include "engines/one_pass_rebuild.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>

#include "engines/resplit.h"
#include "engines/segment_texts.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// The re-splitting behind the merge on a thread of its own, and on the caller's thread.
constexpr IoThreads kBothWays[] = {IoThreads::Allowed, IoThreads::None};

struct Drawings {
  std::string intermediate;
  std::string target;
};

Drawings inOnePass(const TempDir& dir, const MergeContext& context, IoThreads threads) {
  {
    UnicodeLineReader skeleton(dir.file("p-trans2.txt"));
    SegmentTexts texts(dir.file("p-trans1.txt"));
    AnsiLineWriter intermediate(dir.file("one.bak"));
    AnsiLineWriter target(dir.file("one.dxf"));
    rebuildInOnePass(skeleton, texts, intermediate, target, context, threads);
  }
  return {readFile(dir.file("one.bak")), readFile(dir.file("one.dxf"))};
}

Drawings inTwoPasses(const TempDir& dir, const MergeContext& context) {
  {
    UnicodeLineReader skeleton(dir.file("p-trans2.txt"));
    SegmentTexts texts(dir.file("p-trans1.txt"));
    AnsiLineWriter intermediate(dir.file("two.bak"));
    mergePair(skeleton, texts, intermediate, context);
    intermediate.commit();
  }
  {
    AnsiLineReader intermediate(dir.file("two.bak"));
    AnsiLineWriter target(dir.file("two.dxf"));
    resplitMText(intermediate, target, context.ver, context.ansi);
    target.commit();
  }
  return {readFile(dir.file("two.bak")), readFile(dir.file("two.dxf"))};
}

// Where two drawings part, with the bytes around it; empty when they are the same.
std::string firstDifference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const std::size_t from = at < 40 ? 0 : at - 40;
  return "differ at byte " + std::to_string(at) + ":\n" + a.substr(from, 80) + "\n---\n" +
         b.substr(from, 80);
}

// Every line the block path must leave to the line-by-line one, and the plain lines around them.
const std::vector<std::vector<std::string>> kLineGroups = {
    {"AcDbMText", "  1", std::string(300, 'm'), "  0"},  // a long MTEXT value, cut
    {"AcDbMText", "  1", "##000001##", "  3", " ", "  1", "##000002##"},
    {"acdbmtext", "  3", "x", "AcDbText", "  1", std::string(300, 't')},  // not cut
    {" ", "\\U+0020", "  1", " "},  // stand-ins for empty lines and one space
    {"a#b", "#", "caf\xC3\xA9", "\xE6\xBC\xA2\xE5\xAD\x97", "x\ry"},
    {"AcDbMText", "  3", "  1", "##000001##", "  3", "   "},  // held group codes
    // Short lines, many to a block of 64: the last subclass marker before a "  1" decides, and a
    // stand-in among them is no plain line.
    {"AcDbEntity", "  8", "0", "AcDbMText", " 10", "0", "  1", std::string(300, 'm')},
    {"AcDbMText", " 10", "AcDbText", " 20", "0", "  1", std::string(300, 't')},
    {"AcDbMText", " 10", "ANSI31", " 20", "a", "  1", std::string(300, 'm')},
    {"  8", "0", " 10", "\\U+0020", " 20", "1.5", "  0"},
    // Lines longer than a block of 64, plain or not at their start.
    {std::string(70, 'w'), std::string(129, 'v'), "", "\xC3\xA9" + std::string(100, 'w'),
     "#" + std::string(100, 'w')},
};

TEST(OnePassRebuild, BlocksOfPlainLinesGiveWhatTwoPassesGive) {
  const std::string text = "##000001##\r\n" + std::string(400, 'e') + "\xC3\xA9\r\n##000002##\r\n" +
                           "\xE4\xB8\xAD\xE6\x96\x87\r\n";
  const struct {
    const char* what;
    std::int32_t ver;
    CodePage page;
  } versions[] = {
      {"windows-1252", 1015, CodePage::windows1252()},
      {"UTF-8", 1021, CodePage::utf8()},
      {"windows-936", 1015, CodePage::open("windows-936")},
      {"windows-1251", 1015, CodePage::open("windows-1251")},
  };
  TempDir dir;
  writeFile(dir.file("p-trans1.txt"), testing::utf16le(text));
  for (const auto& version : versions) {
    const MergeContext context{version.ver, version.page, u"", u""};
    for (const char* end : {"\r\n", "\n"}) {
      // Each group of lines after padding of every length up to 140, so that it starts at every
      // place of a block of 64 units; LF line ends too.
      std::string skeleton;
      for (std::size_t pad = 0; pad < 140; ++pad) {
        for (const std::vector<std::string>& group : kLineGroups) {
          skeleton += std::string(pad, 'p') + "\r\n";
          for (const std::string& line : group) skeleton += line + end;
        }
      }
      skeleton += "  0\r\nEOF\r\n";
      writeFile(dir.file("p-trans2.txt"), testing::utf16le(skeleton));
      const Drawings two = inTwoPasses(dir, context);
      for (IoThreads threads : kBothWays) {
        const Drawings one = inOnePass(dir, context, threads);
        EXPECT_EQ(firstDifference(one.intermediate, two.intermediate), "") << version.what;
        EXPECT_EQ(firstDifference(one.target, two.target), "") << version.what;
      }
    }
  }
}

TEST(OnePassRebuild, LinesAcrossTheBlocksOfALargeSkeletonComeOutWhole) {
  // Far more than one block, with a line of every length up to 300 and the special lines among
  // them, so that blocks are cut everywhere.
  std::string skeleton;
  for (std::size_t i = 0; skeleton.size() < (3u << 20); ++i) {
    skeleton += std::string(i % 300, static_cast<char>('a' + i % 26)) + "\r\n";
    for (const std::string& line : kLineGroups[i % kLineGroups.size()])
      if (i % 7 == 0) skeleton += line + "\r\n";
  }
  TempDir dir;
  writeFile(dir.file("p-trans1.txt"), testing::utf16le("##000001##\r\nx\r\n##000002##\r\ny\r\n"));
  writeFile(dir.file("p-trans2.txt"), testing::utf16le(skeleton));
  const MergeContext context{1015, CodePage::windows1252(), u"", u""};
  const Drawings two = inTwoPasses(dir, context);
  for (IoThreads threads : kBothWays) {
    const Drawings one = inOnePass(dir, context, threads);
    EXPECT_EQ(firstDifference(one.intermediate, two.intermediate), "");
    EXPECT_EQ(firstDifference(one.target, two.target), "");
    EXPECT_GT(one.target.size(), 3u << 19);
  }
}

std::string utf16leUnits(std::u16string_view units) {
  std::string bytes = "\xFF\xFE";
  for (char16_t u : units) {
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  return bytes;
}

// The re-splitting takes the merge's UTF-8 lines as well formed without checking them: a
// translation holding lone surrogates and characters of every length, in long MTEXT values cut
// into chunks, must still come out as reading the intermediate drawing back gives it.
TEST(OnePassRebuild, TranslationsOfAnyUnitsGiveWhatTwoPassesGive) {
  const std::u16string pieces[] = {u"\xD800", u"\xDC00", u"\xDBFF\xDFFF", u"\x00E9", u"\x4E2D",
                                   u"\xFFFD", u"a", u"\xD83D\xDE00", u"\xDFFF\xD800"};
  std::u16string text;
  std::string skeleton = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  for (int segment = 1; segment <= 60; ++segment) {
    char identifier[16];
    std::snprintf(identifier, sizeof identifier, "##%06d##", segment);
    text += std::u16string(identifier, identifier + 10) + u"\r\n";
    for (int i = 0; i < 40 + segment * 7; ++i) text += pieces[(i * segment) % std::size(pieces)];
    text += u"\r\n";
    skeleton += "  0\r\nMTEXT\r\n100\r\nAcDbMText\r\n  1\r\n";
    skeleton += identifier;
    skeleton += "\r\n";
  }
  skeleton += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  TempDir dir;
  writeFile(dir.file("p-trans1.txt"), utf16leUnits(text));
  writeFile(dir.file("p-trans2.txt"), testing::utf16le(skeleton));
  for (std::int32_t ver : {1021, 1027}) {
    const MergeContext context{ver, CodePage::utf8(), u"", u""};
    const Drawings two = inTwoPasses(dir, context);
    for (IoThreads threads : kBothWays) {
      const Drawings one = inOnePass(dir, context, threads);
      EXPECT_EQ(firstDifference(one.intermediate, two.intermediate), "");
      EXPECT_EQ(firstDifference(one.target, two.target), "");
      EXPECT_NE(one.target.find("\xEF\xBF\xBD"), std::string::npos);  // U+FFFD, once a lone surrogate
    }
  }
}

}  // namespace
}  // namespace lexdraft
