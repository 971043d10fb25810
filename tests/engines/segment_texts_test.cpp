/*
 * Looks up texts by identifier in files written for the purpose and checks both the texts and the
 * report on the file. lookUp() opens the file, asks for identifiers in a given order and takes the
 * report once the last has been asked for. A table of small files covers order, gaps, duplicates
 * and joined lines with exact line numbers. A large file then repeats the lookups in three
 * encodings, with entries and questions in and out of order.
 */
#include "engines/segment_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "foundations/utf8.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::crlfLines;
using testing::TempDir;
using testing::utf16le;

// Zero-padded to six digits, so 7 gives "##000007##": ten characters and the terminator, well
// inside the buffer.
std::string identifier(int n) {
  char id[16];
  std::snprintf(id, sizeof id, "##%06d##", n);
  return id;
}

// The texts of the identifiers asked for, in that order ("-" for none), and what was reported.
struct Lookups {
  std::vector<std::string> texts;
  TextFileReport report;
};

Lookups lookUp(const std::string& path, const std::vector<std::string>& identifiers) {
  SegmentTexts texts(path);
  Lookups result;
  std::u16string text;
  for (const std::string& id : identifiers) {
    // find() takes the six characters between the hash signs, not the whole identifier. The same
    // string receives every text, so it is read only when the lookup succeeded.
    bool found = texts.find(decodeUtf8(id.substr(2, 6)), text);
    result.texts.push_back(found ? encodeUtf8(text) : "-");
  }
  result.report = texts.takeReport();
  return result;
}

// Plain copy of a reported duplicate with an equality operator, so that whole lists can be
// compared. Lines count from 1; firstLine is where the entry that is used stands.
struct DuplicateSeen {
  std::string identifier;
  std::uint64_t line, firstLine;
  bool operator==(const DuplicateSeen&) const = default;
};
// The same for a text put together from several lines: line is that of its identifier, lines the
// number of text lines joined.
struct JoinedSeen {
  std::string identifier;
  std::uint64_t line;
  std::size_t lines;
  bool operator==(const JoinedSeen&) const = default;
};

TEST(SegmentTexts, TextsAndWhatIsWrongWithTheFile) {
  struct Case {
    const char* what;
    std::string text;  // UTF-8, written as UTF-16LE
    std::vector<std::string> asked;
    std::vector<std::string> texts;
    std::vector<std::string> missing;
    std::vector<DuplicateSeen> duplicates;
    std::vector<JoinedSeen> joined;
  };
  const std::vector<std::string> oneTwoThree = {"##000001##", "##000002##", "##000003##"};
  const Case cases[] = {
      {"as extraction writes it",
       "##000001##\r\nA\r\n##000002##\r\nB\r\n##000003##\r\nC\r\n",
       oneTwoThree,
       {"A", "B", "C"},
       {},
       {},
       {}},
      {"asked out of order",
       "##000001##\r\nA\r\n##000002##\r\nB\r\n##000003##\r\nC\r\n",
       {"##000003##", "##000001##", "##000003##", "##000002##"},
       {"C", "A", "C", "B"},
       {},
       {},
       {}},
      {"standing out of order",
       "##000003##\r\nC\r\n##000001##\r\nA\r\n##000002##\r\nB\r\n",
       oneTwoThree,
       {"A", "B", "C"},
       {},
       {},
       {}},
      {"a gap, asked past it",
       "##000001##\r\nA\r\n##000003##\r\nC\r\n",
       {"##000002##", "##000001##", "##000003##"},
       {"-", "A", "C"},
       {"##000002##"},
       {},
       {}},
      {"standing twice: the first is used, each later one reported",
       "##000002##\r\nB\r\n##000001##\r\nA\r\n##000002##\r\nB2\r\n##000002##\r\nB3\r\n",
       {"##000001##", "##000002##"},
       {"A", "B"},
       {},
       {{"##000002##", 5, 1}, {"##000002##", 7, 1}},
       {}},
      {"twice, but in order: still reported",
       "##000001##\r\nA\r\n##000001##\r\nA2\r\n",
       {"##000001##"},
       {"A"},
       {},
       {{"##000001##", 3, 1}},
       {}},
      {"a line break inside a text (lone LF) and trailing empty lines",
       "##000001##\r\nOne\ntwo\r\n\r\n\r\n##000002##\r\n\r\nB\r\n",
       {"##000001##", "##000002##"},
       {"One two", " B"},
       {},
       {},
       {{"##000001##", 1, 2}, {"##000002##", 6, 2}}},
      {"no line under an identifier: missing; an empty line: an empty text",
       "##000001##\r\n##000002##\r\n\r\n##000003##",
       oneTwoThree,
       {"-", "", "-"},
       {"##000001##", "##000003##"},
       {},
       {}},
      {"coordinates and identifiers of any five characters",
       "##000002##(5.5,8,0)\r\nB\r\n##1abcde##\r\nodd\r\n",
       {"##000002##", "##1abcde##"},
       {"B", "odd"},
       {},
       {},
       {}},
      {"identifier-like lines that are none join the text",
       "##000001##\r\nA\r\n##00001##\r\n#000002##\r\n##x00002##\r\n",
       {"##000001##"},
       {"A ##00001## #000002## ##x00002##"},
       {},
       {},
       {{"##000001##", 1, 4}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    testing::writeFile(dir.file("t.txt"), utf16le(c.text));
    Lookups got = lookUp(dir.file("t.txt"), c.asked);
    EXPECT_EQ(got.texts, c.texts) << c.what;
    EXPECT_EQ(got.report.missing, c.missing) << c.what;
    std::vector<DuplicateSeen> duplicates;
    for (const DuplicateIdentifier& d : got.report.duplicates)
      duplicates.push_back({d.identifier, d.line, d.firstLine});
    EXPECT_EQ(duplicates, c.duplicates) << c.what;
    std::vector<JoinedSeen> joined;
    for (const JoinedText& j : got.report.joined) joined.push_back({j.identifier, j.line, j.lines});
    EXPECT_EQ(joined, c.joined) << c.what;
  }
}

// Thousands of entries across several read buffers, shuffled in the file and asked for in order
// and at random, in every encoding a CAT tool saves: each text comes back whole, whether it is
// read on forward or where the index says it stands.
TEST(SegmentTexts, FindsEveryTextOfALargeFileInAnyOrder) {
  constexpr int kEntries = 6000;
  std::mt19937 rng(11);
  std::vector<int> order(kEntries);
  for (int i = 0; i < kEntries; ++i) order[i] = i + 1;
  // The number inside makes a mixed-up text show, and the tail of 0 to 299 letters varies the
  // entry lengths, so that read buffers end at all sorts of places. The two non-ASCII characters
  // take two and three bytes in UTF-8 but one unit each in UTF-16.
  auto textOf = [](int n) {
    return "Caf\xC3\xA9 \xE4\xB8\xAD " + std::to_string(n) + std::string(n % 300, 'x');
  };
  std::vector<int> shuffled = order;
  std::shuffle(shuffled.begin(), shuffled.end(), rng);
  // The file then runs 2, 3, ... 6000, 1: the very first question leads to the end of the file and
  // the next one back to its start.
  std::vector<int> oneMoved = order;  // the first entry moved to the end
  std::rotate(oneMoved.begin(), oneMoved.begin() + 1, oneMoved.end());
  for (const std::vector<int>* fileOrder : {&order, &shuffled, &oneMoved}) {
    std::string text;
    for (int n : *fileOrder) text += identifier(n) + "\r\n" + textOf(n) + "\r\n";
    // Big-endian by hand: the byte order mark, then the high byte of each unit first, so U+4E2D
    // becomes 4E 2D.
    std::string be = "\xFE\xFF";
    for (char16_t u : decodeUtf8(text)) {
      be.push_back(static_cast<char>(u >> 8));
      be.push_back(static_cast<char>(u & 0xFF));
    }
    const std::pair<const char*, std::string> saves[] = {
        {"UTF-16LE", utf16le(text)}, {"UTF-16BE", be}, {"UTF-8", "\xEF\xBB\xBF" + text}};
    for (const auto& [encoding, bytes] : saves) {
      TempDir dir;
      testing::writeFile(dir.file("t.txt"), bytes);
      // Round 0 asks in ascending order and round 1 in the order shuffled at the end of round 0.
      // Each round opens the file anew, so nothing found earlier helps the second.
      std::vector<int> asked = order;
      for (int round = 0; round < 2; ++round) {
        std::vector<std::string> identifiers;
        std::vector<std::string> expected;
        for (int n : asked) {
          identifiers.push_back(identifier(n));
          expected.push_back(textOf(n));
        }
        Lookups got = lookUp(dir.file("t.txt"), identifiers);
        ASSERT_EQ(got.texts, expected) << encoding << ", round " << round;
        // Every entry is present, stands once and has one line, so nothing may be reported,
        // however far the lookups jump about.
        EXPECT_TRUE(got.report.clean()) << encoding;
        std::shuffle(asked.begin(), asked.end(), rng);
      }
    }
  }
}

}  // namespace
}  // namespace lexdraft
