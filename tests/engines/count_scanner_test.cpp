// The count's scanner: which lines are counted, and how value lines are cut into segments.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engines/count_scanner.h"

namespace lexdraft {
namespace {

struct Counted {
  std::uint64_t words = 0;
  std::uint64_t segments = 0;
};

Counted countLines(const std::vector<std::string>& lines, const CountOptions& options = {},
                   std::int32_t ver = 1021, const CodePage& ansi = CodePage::windows1252()) {
  CountContext context(options, ansi, ver);
  CountState state;
  for (const std::string& line : lines) countLine(state, context, line);
  return {state.drawingWords, state.segmentCount};
}

// One value line of a selected text object.
Counted countValue(const std::string& value, const CountOptions& options = {},
                   std::int32_t ver = 1021, const CodePage& ansi = CodePage::windows1252()) {
  return countLines({"AcDbText", "  1", value}, options, ver, ansi);
}

CountOptions withFlags(bool mtext, bool dtext, bool otherObjects,
                       bool ignoreWordsWithDigits = true) {
  CountOptions options;
  options.ignoreWordsWithDigits = ignoreWordsWithDigits;
  options.mtext = mtext;
  options.dtext = dtext;
  options.otherObjects = otherObjects;
  return options;
}

TEST(CountValueLine, FormattingRunsAndSegments) {
  const struct {
    const char* value;
    std::uint64_t words;
    std::uint64_t segments;
  } cases[] = {
      {"{\\fArial|b0|i0|c0|p34;Hello world}", 2, 1},
      {"First\\PSecond line", 3, 2},
      {"{Hello}", 0, 0},
      {"\\LUnderlined\\l text", 0, 0},  // "\L" does not close the run; it swallows the line
      {"A|B", 1, 1},
      {"Price \\U+20AC100", 1, 1},
      {"{\\C1;red} and {\\H2x;big}", 3, 3},
      {"\\P\\PLine", 1, 1},
      {"\\pxqc;Centered", 1, 1},
      {"\\pText", 0, 0},  // only a capital P after "\" closes
      {"a}b", 2, 2},      // "}" ends a segment and is skipped
      {"x\\", 1, 1},
      {"\\u+0041bc", 0, 0},  // a small u opens a run like any other code
      {"\\U+4E2D\\U+6587", 2, 1},
      {"\\U+00E9t\\U+00E9", 1, 1},
      {"one;two", 2, 1},  // ";" outside a run is text (and a separator)
      {"{\\fArial;Part}{\\fArial;Two}", 2, 2},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    Counted counted = countValue(c.value);
    EXPECT_EQ(counted.words, c.words) << c.value;
    EXPECT_EQ(counted.segments, c.segments) << c.value;
  }
}

TEST(CountValueLine, MalformedEscapeStaysAsText) {
  // "\U+12 " is no escape: it counts as the characters it is ("u", then "12").
  EXPECT_EQ(countValue("Bad \\U+12 escape", withFlags(1, 1, 0, 1)).words, 3u);
  EXPECT_EQ(countValue("Bad \\U+12 escape", withFlags(1, 1, 0, 0)).words, 4u);
  EXPECT_EQ(countValue("end \\U+4E", withFlags(1, 1, 0, 0)).words, 3u);
  // A chunk boundary inside an escape: each half stays text.
  Counted chunks = countLines({"AcDbMText", "  3", "Cut \\U+4E", "  1", "2D here"});
  EXPECT_EQ(chunks.words, 3u);  // cut, u, here; "4E" and "2D" hold digits
}

TEST(CountValueLine, SegmentsAreDecodedForTheDrawingVersion) {
  const struct {
    const char* value;
    std::int32_t ver;
    std::uint64_t words;
  } cases[] = {
      {"caf\xE9", 1015, 1},                   // é in the ANSI code page: "caf"
      {"caf\xE9", 0, 1},                      // no version: ANSI as well
      {"caf\xC3\xA9", 1021, 1},               // é in UTF-8
      {"caf\xE9", 1021, 2},                   // not UTF-8: U+FFFD, which the code page lacks
      {"\xE4\xB8\xAD\xE6\x96\x87", 1021, 2},  // two CJK characters
      {"\xE4\xB8\xAD\xE6\x96\x87", 1018, 0},  // the same bytes are Western letters in AC1018
      {"{\\fSimSun;\xE4\xB8\xAD}x", 1021, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(countValue(c.value, {}, c.ver).words, c.words) << c.value << " ver " << c.ver;
  }
}

TEST(CountValueLine, MultiByteCodePageIsCutBetweenCharacters) {
  // In Shift-JIS the second byte of U+30BD is 0x5C, a backslash when read byte by byte.
  CodePage shiftJis = CodePage::open("windows-932");
  Counted counted = countValue(
      "\x83\x5C"
      "abc",
      {}, 1015, shiftJis);
  EXPECT_EQ(counted.words, 1u);
  EXPECT_EQ(counted.segments, 1u);
  // A drawing above AC1018 holds UTF-8, whatever the ANSI code page.
  EXPECT_EQ(countValue("\\U+4E2D \xE4\xB8\xAD", {}, 1021, shiftJis).words, 0u);
  EXPECT_EQ(countValue("\xED\x95\x9C", {}, 1021, shiftJis).words, 1u);  // Hangul: not in 932
}

// Plain ASCII is cut and counted in one pass over the bytes; every other text is decoded first.
// Both must agree on every line.
TEST(CountValueLine, AsciiShortcutAgreesWithDecoding) {
  std::mt19937 random(7);
  const std::string alphabet[] = {
      "\\", "U", "u", "+", "P", "p", "{",    "}",        "|", ";",
      "a",  "Z", "-", "4", "?", " ", "\xE9", "\xC3\xA9", "F", std::string(1, '\0')};
  for (std::int32_t ver : {1015, 1021}) {
    for (bool ignoreWordsWithDigits : {false, true}) {
      CountOptions options;
      options.ignoreWordsWithDigits = ignoreWordsWithDigits;
      CountContext fast(options, CodePage::windows1252(), ver);
      CountContext decoding(options, CodePage::windows1252(), ver);
      ASSERT_TRUE(fast.asciiFastPath);
      decoding.asciiFastPath = false;
      for (int i = 0; i < 20'000; ++i) {
        std::string line;
        for (int length = random() % (i % 10 == 0 ? 200 : 16); length > 0; --length)
          line += alphabet[random() % std::size(alphabet)];
        CountState a, b;
        countValueLine(a, fast, line);
        countValueLine(b, decoding, line);
        ASSERT_EQ(a.drawingWords, b.drawingWords) << line << " ver " << ver;
        ASSERT_EQ(a.segmentCount, b.segmentCount) << line << " ver " << ver;
      }
    }
  }
}

TEST(CountLine, MarkersAndOptions) {
  const std::vector<std::string> drawing = {
      "  0",
      "MTEXT",
      "100",
      "AcDbEntity",
      "  8",
      "0",
      "100",
      "AcDbMText",
      " 10",
      "0.0",
      "  3",
      "Hello wor",  // a word cut by a chunk boundary counts in both chunks
      "  1",
      "ld",
      "  0",
      "TEXT",
      "100",
      "AcDbEntity",
      "100",
      "AcDbText",
      "  1",
      "Plain text",
      "  0",
      "MULTILEADER",
      "100",
      "AcDbEntity",
      "100",
      "AcDbMLeader",
      "304",
      "Leader note",
      "  0",
      "ACAD_TABLE",
      "100",
      "AcDbEntity",
      "CELL_VALUE",
      "  1",
      "Cell",
      "  0",
      "ACAD_TABLE",
      "100",
      "AcDbEntity",
      "ACFD_FIELD_VALUE",
      "  1",
      "Field",
      "  0",
      "MTEXT",
      "100",
      "AcDbEntity",
      "AcDbAnnotScaleObjectContextData",
      "  1",
      "Scaled",
  };
  const struct {
    bool mtext, dtext, otherObjects;
    std::uint64_t words;
  } cases[] = {
      {1, 1, 0, 3 + 2 + 1 + 1 + 1},
      {0, 1, 0, 2 + 1 + 1 + 1},  // AcDbEntity cleared the MTEXT, and AcDbMText does not set
      {1, 0, 0, 3},
      {0, 0, 0, 0},
      {0, 0, 1, 3 + 2 + 2 + 1 + 1 + 1},  // every "AcDb" line selects, the leader included
  };
  for (const auto& c : cases) {
    EXPECT_EQ(countLines(drawing, withFlags(c.mtext, c.dtext, c.otherObjects)).words, c.words)
        << "mtext " << c.mtext << " dtext " << c.dtext << " other " << c.otherObjects;
  }
}

TEST(CountLine, LinesAreMatchedWhole) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::uint64_t words;
  } cases[] = {
      {"old drawing without subclass markers", {"  0", "TEXT", "  1", "Hello"}, 0},
      {"group codes need their padding", {"AcDbText", " 1", "one", "1", "two", "  1 ", "x"}, 0},
      {"a marker with blanks is no marker",
       {"AcDbText ", "  1", "one", " AcDbText", "  1", "x"},
       0},
      {"every text group code", {"AcDbText", "  1", "a", "  3", "b", "  4", "c", "304", "d"}, 4},
      {"selection outlives a counted text", {"AcDbText", "  1", "one", "  1", "two"}, 2},
      {"an empty value does not end the object", {"AcDbText", "  1", "", "  1", "word"}, 1},
      {"a value that is a marker acts as one", {"AcDbText", "  1", "AcDbFoo", "  1", "next"}, 1},
      {"a value that is a group code announces a value", {"AcDbText", "  1", "  1", "Hi"}, 1},
      {"TEXT is an ordinary line", {"TEXT", "  1", "Hi"}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(countLines(c.lines).words, c.words) << c.what;
  }
}

TEST(CountLine, HeaderAndClassesHoldNoTexts) {
  const std::vector<std::string> drawing = {
      "  0", "SECTION",
      "  2", "HEADER",
      "  9", "$ACADVER",
      "  1", "AC1021",
      "  9", "$DIMPOST",
      "  1", "mm words",
      "  0", "ENDSEC",
      "  0", "SECTION",
      "  2", "CLASSES",
      "  0", "CLASS",
      "  1", "ACDBDICTIONARYWDFLT",
      "  2", "AcDbDictionaryWithDefault",
      "  3", "ObjectDBX Classes",
      " 90", "0",
      "  0", "ENDSEC",
      "  0", "SECTION",
      "  2", "ENTITIES",
      "  0", "TEXT",
      "100", "AcDbEntity",
      "100", "AcDbText",
      "  1", "Counted here",
      "  0", "ENDSEC",
  };
  EXPECT_EQ(countLines(drawing, withFlags(1, 1, 1)).words, 2u);
  EXPECT_EQ(countLines(drawing, withFlags(1, 1, 0)).words, 2u);
  // "HEADER" is a section name only right after "  2".
  EXPECT_EQ(countLines({"HEADER", "AcDbText", "  1", "Hi"}).words, 1u);
}

TEST(CountLine, ProgressAfterEveryTenthSegment) {
  int calls = 0;
  CountContext context({}, CodePage::windows1252(), 1021, [&] { ++calls; });
  CountState state;
  countLine(state, context, "AcDbText");
  for (int i = 0; i < 5; ++i) {
    countLine(state, context, "  1");
    countLine(state, context, "a\\Pb\\Pc\\Pd\\Pe");  // five segments
  }
  EXPECT_EQ(state.segmentCount, 25u);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace lexdraft
