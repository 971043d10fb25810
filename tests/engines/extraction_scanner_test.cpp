#include "engines/extraction_scanner.h"

#include <gtest/gtest.h>

#include "foundations/error.h"
#include "foundations/utf8.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using Lines = std::vector<std::string>;
using testing::TempDir;

struct Pair {
  Lines text;
  Lines skeleton;
  int progressCalls = 0;
};

Lines splitCrLf(const std::string& utf8) {
  Lines lines;
  std::size_t start = 0;
  while (start < utf8.size()) {
    std::size_t end = utf8.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
    if (end == std::string::npos) break;
    lines.push_back(utf8.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Scans the drawing lines (written with CR LF) and returns the pair as UTF-8 lines.
Pair scan(const Lines& drawing, ScanOptions options = {}, std::int32_t ver = 1015,
          const CodePage& ansi = CodePage::windows1252()) {
  TempDir dir;
  testing::writeFile(dir.file("d.dxf"), testing::crlfLines(drawing));
  Pair pair;
  {
    UnicodeLineWriter text(dir.file("t1.txt"));
    UnicodeLineWriter skeleton(dir.file("t2.txt"));
    ScanTarget target{ver, ansi, options, text, skeleton, [&] { ++pair.progressCalls; }};
    AnsiLineReader lines(dir.file("d.dxf"));
    scanDrawing(lines, target);
    text.commit();
    skeleton.commit();
  }
  pair.text = splitCrLf(testing::fromUtf16le(testing::readFile(dir.file("t1.txt"))));
  pair.skeleton = splitCrLf(testing::fromUtf16le(testing::readFile(dir.file("t2.txt"))));
  EXPECT_EQ(pair.skeleton.size(), drawing.size()) << "one skeleton line per drawing line";
  return pair;
}

ScanOptions withCoordinates() {
  ScanOptions options;
  options.includeCoordinates = true;
  return options;
}

const Lines kWorkedExample = {
    // An MTEXT with coordinates and inline formatting.
    "AcDbMText", " 10", "5.5", " 20", "8", " 30", "0", "  1", "{\\fArial|b0|i0;Hello}\\PWorld",
    // Group-3 chunks are joined in front of the group-1 value.
    "AcDbMText", "  3", "first part ", "  1", "second part",
    // An empty line is no text value; an escape is resolved in the text file only.
    "AcDbText", "  1", "", "  1", "\\U+00C9tage 5|10"};

TEST(Scanner, WorkedExample) {
  Pair pair = scan(kWorkedExample);
  EXPECT_EQ(pair.skeleton,
            (Lines{"AcDbMText", " 10", "5.5", " 20", "8", " 30", "0", "  1",
                   "{\\fArial|b0|i0;##000001##}\\P##000002##", "AcDbMText", "  3", "", "  1",
                   "##000003##", "AcDbText", "  1", " ", "  1", "##000004##|10"}));
  EXPECT_EQ(pair.text, (Lines{"##000001##", "Hello", "##000002##", "World", "##000003##",
                              "first part second part", "##000004##", "\xC3\x89tage 5"}));
}

TEST(Scanner, CoordinatesPersistToLaterSegments) {
  Pair pair = scan(kWorkedExample, withCoordinates());
  EXPECT_EQ(pair.skeleton, scan(kWorkedExample).skeleton);
  EXPECT_EQ(pair.text[0], "##000001##(5.5,8,0)");
  EXPECT_EQ(pair.text[2], "##000002##(5.5,8,0)");
  EXPECT_EQ(pair.text[6], "##000004##(5.5,8,0)");  // an object without coordinates of its own

  Pair cut = scan({"AcDbText", "  1", "before", "AcDbText", " 10", "123.456789", " 20", "-0.5",
                   "  1", "after", "AcDbText", " 10", "12.5", "  1", "partial"},
                  withCoordinates());
  EXPECT_EQ(cut.text, (Lines{"##000001##", "before", "##000002##(123.456,-0.5", "after",
                             "##000003##(12.5", "partial"}));
}

struct ValueCase {
  std::string value;
  std::string skeleton;
  Lines text;
};

TEST(Scanner, SplitsValuesIntoFormattingRunsAndSegments) {
  const ValueCase cases[] = {
      {"Plain text", "##000001##", {"Plain text"}},
      {"5|10", "##000001##|10", {"5"}},
      {"\\pxqc;Text", "\\p##000001##", {"xqc;Text"}},
      {"caf\\u+00e9", "##000001##", {"caf\\u+00e9"}},  // small u: no escape, kept as typed
      {"a\\U+00e9b",
       "##000001##",
       {"a\xC3\xA9"
        "b"}},
      {"{\\fArial|b0;Part two}", "{\\fArial|b0;##000001##}", {"Part two"}},
      {"a}b", "##000001##}##000002##", {"a", "b"}},
      {"{abc}", "{##000001##}", {"abc"}},  // a lone brace is no formatting code
      {"\\LUnder\\l line", "\\L##000001##\\l##000002##", {"Under", " line"}},
      {"12 \\P 34", "##000001##\\P##000002##", {"12 ", " 34"}},
      {"\\H2.5x;Big", "\\H2.5x;##000001##", {"Big"}},
      {"x\\~y", "##000001##\\~y", {"x"}},  // a code without end runs to the end
      {"ends with \\", "##000001##\\", {"ends with "}},
  };
  for (const auto& c : cases) {
    Pair pair = scan({"AcDbMText", "  1", c.value});
    EXPECT_EQ(pair.skeleton[2], c.skeleton) << c.value;
    Lines expected;
    for (std::size_t i = 0; i < c.text.size(); ++i) {
      expected.push_back("##00000" + std::to_string(i + 1) + "##");
      expected.push_back(c.text[i]);
    }
    EXPECT_EQ(pair.text, expected) << c.value;
  }
}

TEST(Scanner, FormattingOnlyValuesKeepTheObjectSelected) {
  for (std::string value : {"\\P", "{\\fArial;}"}) {
    Pair pair = scan({"AcDbMText", "  1", value, "  3", "chunk", "  1", "text"});
    EXPECT_EQ(pair.skeleton[2], value);
    EXPECT_EQ(pair.text, (Lines{"##000001##", "chunktext"}));
  }
}

struct SelectionCase {
  std::string name;
  ScanOptions options;
  Lines drawing;
  Lines segments;
};

ScanOptions opts(bool dtext, bool mtext, bool leader, bool otherObjects) {
  return ScanOptions{dtext, mtext, leader, otherObjects, false};
}

TEST(Scanner, ObjectSelectionFollowsMarkersAndOptions) {
  const SelectionCase cases[] = {
      {"other objects select MTEXT before its marker",
       opts(true, false, true, true),
       {"AcDbEntity", "AcDbMText", "  1", "M"},
       {"M"}},
      {"an AcDb line deselects when other objects are off",
       opts(true, false, true, false),
       {"AcDbText", "AcDbEntity", "AcDbMText", "  1", "M"},
       {}},
      {"a named marker whose option is off keeps the selection",
       opts(true, false, true, false),
       {"AcDbText", "AcDbMText", "  1", "M"},
       {"M"}},
      {"leaders", opts(false, false, true, false), {"AcDbMLeader", "304", "L"}, {"L"}},
      {"leader context data",
       opts(false, false, true, false),
       {"AcDbAnnotScaleObjectContextData", "  1", "C"},
       {"C"}},
      {"table cells and fields follow DTEXT",
       opts(true, false, false, false),
       {"CELL_VALUE", "  1", "cell", "ACFD_FIELD_VALUE", "  1", "field"},
       {"cell", "field"}},
      {"only the first segment of an object",
       opts(true, true, true, false),
       {"AcDbText", "  1", "first", "  1", "second", "AcDbText", "  1", "third"},
       {"first", "third"}},
      {"unpadded group codes are no group codes",
       opts(true, true, true, false),
       {"AcDbText", "1", "one", " 1", "two"},
       {}},
      {"release 12: the object stays selected until a segment",
       opts(true, true, true, false),
       {"  0", "TEXT", "  1", "\\P", "  0", "LINE", "  1", "later", "  1", "not this"},
       {"later"}},
      {"a value that reads as a marker acts as one",
       opts(true, true, true, false),
       {"AcDbMText", "  1", "\\P", "  1", "AcDbText", "  1", "x"},
       {"AcDbText", "x"}},
      {"chunks wait for the next text value, even of a later object",
       opts(true, true, true, false),
       {"AcDbMText", "  3", "abc ", "  1", "", "  0", "TEXT", "AcDbText", "  1", "def"},
       {"abc def"}},
  };
  for (const auto& c : cases) {
    Pair pair = scan(c.drawing, c.options);
    Lines segments;
    for (std::size_t i = 1; i < pair.text.size(); i += 2) segments.push_back(pair.text[i]);
    EXPECT_EQ(segments, c.segments) << c.name;
  }
}

TEST(Scanner, HeaderAndClassesHoldNoTexts) {
  const Lines drawing = {"  0", "SECTION",
                         "  2", "HEADER",
                         "  9", "$ACADVER",
                         "  1", "AC1015",
                         "  9", "$MENU",
                         "  1", ".",
                         "  0", "ENDSEC",
                         "  0", "SECTION",
                         "  2", "CLASSES",
                         "  0", "CLASS",
                         "  1", "MLEADER",
                         "  2", "AcDbMLeader",
                         "  3", "ACDB_MLEADER_CLASS",
                         "  0", "CLASS",
                         "  1", "RASTERVARIABLES",
                         "  2", "AcDbRasterVariables",
                         "  3", "ISM",
                         "  0", "ENDSEC",
                         "  0", "SECTION",
                         "  2", "ENTITIES",
                         "  0", "TEXT",
                         "100", "AcDbEntity",
                         "100", "AcDbText",
                         "  1", "Translate me",
                         "  0", "ENDSEC",
                         "  0", "EOF"};
  Pair pair = scan(drawing, opts(true, true, true, false));
  EXPECT_EQ(pair.text, (Lines{"##000001##", "Translate me"}));
  Lines expectedSkeleton = drawing;
  expectedSkeleton[47] = "##000001##";
  EXPECT_EQ(pair.skeleton, expectedSkeleton);
}

TEST(Scanner, EmptyAndOneSpaceLinesStayApartInTheSkeleton) {
  Pair pair = scan({"  0", "", " ", "  1"});
  EXPECT_EQ(pair.skeleton, (Lines{"  0", " ", "\\U+0020", "  1"}));
}

TEST(Scanner, DecodesByVersion) {
  const Lines drawing = {"  8", "Ebene \xC3\xA4", "AcDbText", "  1", "Caf\xC3\xA9"};
  Pair utf8 = scan(drawing, {}, 1021);
  EXPECT_EQ(utf8.skeleton[1], "Ebene \xC3\xA4");
  EXPECT_EQ(utf8.text[1], "Caf\xC3\xA9");
  Pair ansi = scan(drawing, {}, 1018);  // the same bytes as windows-1252 characters
  EXPECT_EQ(ansi.skeleton[1], "Ebene \xC3\x83\xC2\xA4");
  EXPECT_EQ(ansi.text[1], "Caf\xC3\x83\xC2\xA9");
  Pair east =
      scan({"AcDbText", "  1", "\xD6\xD0\xCE\xC4"}, {}, 1015, CodePage::open("windows-936"));
  EXPECT_EQ(east.text[1], "\xE4\xB8\xAD\xE6\x96\x87");
}

TEST(Scanner, CallsProgressAfterEveryTenthSegment) {
  Lines drawing;
  for (int i = 0; i < 25; ++i) {
    drawing.insert(drawing.end(), {"AcDbText", "  1", "text " + std::to_string(i)});
  }
  Pair pair = scan(drawing);
  EXPECT_EQ(pair.progressCalls, 2);
  EXPECT_EQ(pair.text[48], "##000025##");
}

TEST(Scanner, MalformedEscapeFailsWithTheLine) {
  try {
    scan({"  0", "AcDbText", "  1", "bad \\U+12"});
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.line(), 4u);
    EXPECT_NE(e.cause().find("\\U+12"), std::string::npos) << e.cause();
  }
}

}  // namespace
}  // namespace lexdraft
