/*
 * Writes small drawings to disk, scans them and compares the two files that come out: a skeleton
 * with one line per drawing line, in which translatable text is replaced by numbered identifiers,
 * and a text file that pairs each identifier with its text. The tests share one helper that
 * returns both files as UTF-8 lines, so expectations index straight into them. Tables of cases
 * cover how a value is cut, which objects are selected and how long values are joined. Random
 * values are checked against the separate run splitter.
 */
#include "engines/extraction_scanner.h"

#include <gtest/gtest.h>

#include <random>

#include "engines/formatting_runs.h"
#include "foundations/codecs.h"
#include "foundations/text_escapes.h"

#include "foundations/error.h"
#include "foundations/utf8.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using Lines = std::vector<std::string>;
using testing::TempDir;

// The text lines alternate: an identifier at each even index and its segment at the odd index
// after it. Skeleton line i belongs to drawing line i, which lets tests look up a value by its
// position in the drawing.
struct Pair {
  Lines text;
  Lines skeleton;
  int progressCalls = 0;
};

// Cuts at CR LF only, so a bare CR or LF inside a segment would stay in its line and show up in a
// comparison. Empty input gives no lines.
Lines splitCrLf(const std::string& utf8) {
  Lines lines;
  std::size_t start = 0;
  while (start < utf8.size()) {
    std::size_t end = utf8.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
    // The expectation above does not stop the function, so the loop has to end here; otherwise the
    // next start would be computed from npos. The unterminated rest is dropped.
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
    // The writers and the reader live in this inner block, so they are destroyed before the files
    // are read back below.
    UnicodeLineWriter text(dir.file("t1.txt"));
    UnicodeLineWriter skeleton(dir.file("t2.txt"));
    ScanTarget target{ver, ansi, options, text, skeleton, [&] { ++pair.progressCalls; }};
    AnsiLineReader lines(dir.file("d.dxf"));
    scanDrawing(lines, target);
    // Reached only when the scan succeeds. An Error passes out of this helper to the test, with
    // neither file committed.
    text.commit();
    skeleton.commit();
  }
  pair.text = splitCrLf(testing::fromUtf16le(testing::readFile(dir.file("t1.txt"))));
  pair.skeleton = splitCrLf(testing::fromUtf16le(testing::readFile(dir.file("t2.txt"))));
  // Checked on each scan, since many tests pick out a skeleton line by its index in the drawing.
  // It is not fatal, so the pair is returned even when the sizes differ.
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
  // Identifiers are numbered through the whole drawing, not per object: the MTEXT value gives 1
  // and 2, the joined chunks 3. The chunk's own skeleton line becomes empty because its text moved
  // into the group-1 value. In "5|10" the bar opens a run that reaches the end of the value, so
  // "10" stays in the skeleton.
  EXPECT_EQ(pair.skeleton,
            (Lines{"AcDbMText", " 10", "5.5", " 20", "8", " 30", "0", "  1",
                   "{\\fArial|b0|i0;##000001##}\\P##000002##", "AcDbMText", "  3", "", "  1",
                   "##000003##", "AcDbText", "  1", " ", "  1", "##000004##|10"}));
  EXPECT_EQ(pair.text, (Lines{"##000001##", "Hello", "##000002##", "World", "##000003##",
                              "first part second part", "##000004##", "\xC3\x89tage 5"}));
}

TEST(Scanner, CoordinatesPersistToLaterSegments) {
  Pair pair = scan(kWorkedExample, withCoordinates());
  // Coordinates go into the identifier lines of the text file and must leave the skeleton exactly
  // as it is without them.
  EXPECT_EQ(pair.skeleton, scan(kWorkedExample).skeleton);
  EXPECT_EQ(pair.text[0], "##000001##(5.5,8,0)");
  EXPECT_EQ(pair.text[2], "##000002##(5.5,8,0)");
  EXPECT_EQ(pair.text[6], "##000004##(5.5,8,0)");  // an object without coordinates of its own

  // The first segment comes before any coordinate and gets no suffix. 123.456789 becomes 123.456,
  // cut after three decimals and not rounded to 123.457. The new group 10 value in the third
  // object starts over, so the -0.5 of the second object is not carried along with 12.5.
  Pair cut = scan({"AcDbText", "  1", "before", "AcDbText", " 10", "123.456789", " 20", "-0.5",
                   "  1", "after", "AcDbText", " 10", "12.5", "  1", "partial"},
                  withCoordinates());
  EXPECT_EQ(cut.text, (Lines{"##000001##", "before", "##000002##(123.456,-0.5", "after",
                             "##000003##(12.5", "partial"}));
}

// One text value, the skeleton line it should turn into and the segments it should yield, in
// order. An empty list means the value holds codes and no text.
struct ValueCase {
  std::string value;
  std::string skeleton;
  Lines text;
};

// Scans the value as the third line of an MTEXT, hence skeleton index 2, and rebuilds the complete
// text file, so an extra segment fails as surely as a missing one.
void expectSplits(const ValueCase& c, std::int32_t ver = 1015) {
  Pair pair = scan({"AcDbMText", "  1", c.value}, {}, ver);
  EXPECT_EQ(pair.skeleton[2], c.skeleton) << c.value;
  Lines expected;
  for (std::size_t i = 0; i < c.text.size(); ++i) {
    // The fixed zeros leave room for one digit, so a case may hold at most nine segments.
    expected.push_back("##00000" + std::to_string(i + 1) + "##");
    expected.push_back(c.text[i]);
  }
  EXPECT_EQ(pair.text, expected) << c.value;
}

TEST(Scanner, SplitsValuesIntoFormattingRunsAndSegments) {
  // Blanks beside a code belong to the text: "12 \P 34" gives "12 " and " 34". A code at either
  // end of a value yields no empty segment next to it.
  const ValueCase cases[] = {
      {"Plain text", "##000001##", {"Plain text"}},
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
      {"ends with \\", "##000001##\\", {"ends with "}},
      {"a\\U+0009b", "##000001##", {"a\tb"}},  // a tab is no line end: it stays
  };
  for (const auto& c : cases) expectSplits(c);
}

// The mended run rules, with the worked values of the change that brought them.
TEST(Scanner, CodesEndWhereTheirArgumentsDo) {
  // Neighbouring codes stay together in the skeleton with no identifier between them. In
  // "\A1;{\H2.5x;Big}\P\Kstrike\k" everything up to "Big" is code, then "}\P\K" is code again,
  // which leaves two segments.
  const ValueCase cases[] = {
      {"{\\fArial|b0|i0;Hello}\\PWorld",
       "{\\fArial|b0|i0;##000001##}\\P##000002##",
       {"Hello", "World"}},
      // \p runs to its ";" like \f: its argument is no text.
      {"\\pi0.5,l1;Text", "\\pi0.5,l1;##000001##", {"Text"}},
      {"\\pxqc;Text", "\\pxqc;##000001##", {"Text"}},
      // Codes without arguments end after their letter.
      {"\xCF\xEE\xE4\xEF.\\~\xE8\\~\xE4\xE0\xF2\xE0",  // windows-1251 read as 1252 here
       "##000001##\\~##000002##\\~##000003##",
       {"\xC3\x8F\xC3\xAE\xC3\xA4\xC3\xAF.", "\xC3\xA8", "\xC3\xA4\xC3\xA0\xC3\xB2\xC3\xA0"}},
      {"\\Ounder\\o normal", "\\O##000001##\\o##000002##", {"under", " normal"}},
      {"\\A1;{\\H2.5x;Big}\\P\\Kstrike\\k",
       "\\A1;{\\H2.5x;##000001##}\\P\\K##000002##\\k",
       {"Big", "strike"}},
      {"x\\~y", "##000001##\\~##000002##", {"x", "y"}},
      {"a\\Nb\\Xc", "##000001##\\N##000002##\\X##000003##", {"a", "b", "c"}},
      // Escaped characters are text, both characters as written.
      {"a\\\\b\\{c\\}", "##000001##", {"a\\\\b\\{c\\}"}},
      {"\\\\U+0041", "##000001##", {"\\\\U+0041"}},  // an escaped backslash starts no escape
      // \M+ escapes are characters; one that does not decode stays as written.
      {"x\\M+5BFAA\\M+5B9D8y", "##000001##", {"x\xE5\xBC\x80\xE5\x85\xB3y"}},
      {"\\M+5FFFF", "##000001##", {"\\M+5FFFF"}},
      {"\\M+9ZZZZ", "\\M+9ZZZZ", {}},  // no escape: a code to the end of the value
      // NUL, LF and CR stay escapes: one line per segment.
      {"line\\U+000Abreak", "##000001##", {"line\\U+000Abreak"}},
      {"a\\U+000Db\\U+0000c", "##000001##", {"a\\U+000Db\\U+0000c"}},
      {"bare\rcarriage return", "##000001##", {"bare\\U+000Dcarriage return"}},
      {"\xE9\r\\P\r", "##000001##\\P##000002##", {"\xC3\xA9\\U+000D", "\\U+000D"}},
      // "|" still opens a run.
      {"5|10", "##000001##|10", {"5"}},
  };
  // These run as version 1015, so the bytes are read as windows-1252.
  for (const auto& c : cases) expectSplits(c);
  // The same for UTF-8 drawings, where NUL ends the decoded text.
  expectSplits({"\xD0\x9F\xD0\xBE\\~\xD0\xB8", "##000001##\\~##000002##",
                {"\xD0\x9F\xD0\xBE", "\xD0\xB8"}},
               1021);
  // An \M+ escape is plain ASCII in the file and names its character by code page, so it must
  // decode the same way in a UTF-8 drawing.
  expectSplits({"x\\M+5BFAA", "##000001##", {"x\xE5\xBC\x80"}}, 1021);
}

// Joins one to eight pieces. Fragments such as "{\", "\", "M" and "+" can meet and form codes and
// escapes across the joints, which whole codes alone would not cover. The value is never empty,
// because an empty line is no text value.
std::u16string randomValue(std::mt19937& random) {
  static const std::u16string pieces[] = {
      u"Hello",    u" ",        u"w",          u"5",         u"\u00C9tage", u"\u5F00",
      u"\U0001F600", u";",      u"|",          u"{",         u"}",          u"{\\",
      u"P",        u"M",        u"+",          u"\\",        u"\\P",        u"\\p",
      u"\\pxqc;",  u"\\L",      u"\\l",        u"\\O",       u"\\o",        u"\\K",
      u"\\k",      u"\\N",      u"\\X",        u"\\~",       u"\\fArial|b1;", u"\\H2.5x;",
      u"\\U+00C9", u"\\U+4E2D", u"\\U+000A",   u"\\U+0000",  u"\\u+00e9",   u"\\\\",
      u"\\{",      u"\\}",      u"\\M+5BFAA",  u"\\M+5FFFF", u"\\M+9ZZZZ",  u"\\M+1"};
  std::u16string value;
  const int length = 1 + static_cast<int>(random() % 8);
  for (int k = 0; k < length; ++k) value += pieces[random() % std::size(pieces)];
  return value;
}

// The text file's form of a segment. Escapes are resolved first and the three characters that
// would break a line are escaped afterwards; in the other order "\U+000A" would end up as a real
// line feed and split the segment over two lines.
std::u16string asTextLine(std::u16string_view segment) {
  std::u16string line;
  for (char16_t c : resolveEscapes(segment)) {
    if (c == u'\0') line += u"\\U+0000";
    else if (c == u'\n') line += u"\\U+000A";
    else if (c == u'\r') line += u"\\U+000D";
    else line.push_back(c);
  }
  return line;
}

// Values of every kind of code and escape, plain ASCII ones among them (which take a shortcut):
// the scanner cuts each as splitFormattingRuns does, and writes each segment resolved.
TEST(Scanner, CutsEveryValueAsItsFormattingRuns) {
  std::mt19937 random(5);
  for (std::int32_t ver : {1015, 1021}) {
    const CodePage ansi = CodePage::windows1252();
    Lines drawing;
    std::vector<std::u16string> decoded;
    for (int i = 0; i < 2000; ++i) {
      const std::u16string value = randomValue(random);
      // Drawings above version 1018 hold UTF-8, older ones the ANSI code page, so the bytes must
      // be made to match the version being scanned.
      std::string bytes = ver > 1018 ? encodeUtf8(value) : ansi.encode(value);
      // Three lines per value put value i at skeleton index 3 * i + 2. Each value brings its own
      // marker because an object is deselected once it has given a segment.
      drawing.insert(drawing.end(), {"AcDbMText", "  1", bytes});
      // The expectation starts from the bytes as decoded, not from the value itself: windows-1252
      // has no U+5F00 or U+1F600, so those characters do not survive encoding.
      decoded.push_back(decodeDrawingText(bytes, ver, ansi));
    }
    Pair pair = scan(drawing, {}, ver, ansi);
    std::size_t textLine = 1;
    std::vector<ValuePiece> pieces;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
      splitFormattingRuns(decoded[i], pieces);
      std::u16string skeleton;
      for (const ValuePiece& piece : pieces) {
        if (piece.kind == PieceKind::Code) {
          skeleton += piece.text;
          continue;
        }
        // Fatal, so that a scan with too few segments stops here before the vector is read past
        // its end.
        ASSERT_LT(textLine, pair.text.size());
        EXPECT_EQ(pair.text[textLine], encodeUtf8(asTextLine(piece.text))) << encodeUtf8(decoded[i]);
        // Takes the identifier from the text file instead of computing it, so this checks that
        // both files use the same one, not how it is numbered.
        skeleton += decodeUtf8(pair.text[textLine - 1]);  // the identifier
        textLine += 2;
      }
      EXPECT_EQ(pair.skeleton[3 * i + 2], encodeUtf8(skeleton)) << encodeUtf8(decoded[i]);
    }
    // After n segments textLine is 2n + 1 and the file should hold 2n lines. A larger file means
    // the scanner wrote segments that the splitter did not find.
    EXPECT_EQ(textLine, pair.text.size() + 1);
  }
}

// Both values consist of codes alone, so they give no segment and do not use up the object's
// selection. The chunk and the value after them are still extracted, joined as "chunktext".
TEST(Scanner, FormattingOnlyValuesKeepTheObjectSelected) {
  for (std::string value : {"\\P", "{\\fArial;}"}) {
    Pair pair = scan({"AcDbMText", "  1", value, "  3", "chunk", "  1", "text"});
    EXPECT_EQ(pair.skeleton[2], value);
    EXPECT_EQ(pair.text, (Lines{"##000001##", "chunktext"}));
  }
}

// Here segments lists the texts expected without their identifiers; an empty list means that
// nothing is extracted.
struct SelectionCase {
  std::string name;
  ScanOptions options;
  Lines drawing;
  Lines segments;
};

// The values fill ScanOptions by position, so the order here must follow the order of its fields.
// Coordinates stay off, which keeps the identifier lines bare.
ScanOptions opts(bool dtext, bool mtext, bool leader, bool otherObjects) {
  return ScanOptions{dtext, mtext, leader, otherObjects, false};
}

TEST(Scanner, ObjectSelectionFollowsMarkersAndOptions) {
  // The second and third cases differ by one line. With MTEXT off, AcDbMText neither selects nor
  // deselects: after AcDbText alone the selection carries over and "M" is taken, but an AcDbEntity
  // in between has already cleared it. In the release 12 case "\P" gives no segment, so the
  // selection even survives the start of the LINE and ends with "later".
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
      {"chunks never join the text of a later object",
       opts(true, true, true, false),
       {"AcDbMText", "  3", "abc ", "  0", "TEXT", "AcDbText", "  1", "def"},
       {"def"}},
  };
  for (const auto& c : cases) {
    Pair pair = scan(c.drawing, c.options);
    Lines segments;
    // Odd indexes are the segments; the identifiers between them are skipped.
    for (std::size_t i = 1; i < pair.text.size(); i += 2) segments.push_back(pair.text[i]);
    EXPECT_EQ(segments, c.segments) << c.name;
  }
}

// A chunk that was joined is expected as an empty skeleton line, and one that was not joined as
// its original text.
struct ChunkCase {
  std::string name;
  Lines drawing;
  Lines skeleton;  // the skeleton lines of the drawing's group-3 and group-1 values, in order
  Lines segments;
};

// Group-3 values join the next text value only inside MTEXT (the last line beginning "acdb" in
// any case was "AcDbMText"); elsewhere each is a text value of its own.
TEST(Scanner, GroupThreeChunksBelongToMText) {
  const std::string spaces(44, ' ');
  // What a chunk's skeleton line holds depends on lines further on. "abc " becomes empty if a
  // group-1 value of the same MTEXT follows, even an empty one, but stays "abc " if the object
  // ends, another subclass starts or another text value comes first. Chunks left as written do not
  // use up the selection: in the "  4" case "x" is still extracted, and "y" after it is not.
  const ChunkCase cases[] = {
      {"MTEXT chunks join the value",
       {"AcDbEntity", "AcDbMText", "  3", "first ", "  3", "second ", "  1", "third"},
       {"", "", "##000001##"},
       {"first second third"}},
      {"a linetype description",
       {"AcDbSymbolTableRecord", "AcDbLinetypeTableRecord", "  2", "DASHED", "  3",
        "Dashed __ __ __", " 72", "65"},
       {"##000001##"},
       {"Dashed __ __ __"}},
      {"a description of spaces only is a segment like any other",
       {"AcDbLinetypeTableRecord", "  3", spaces},
       {"##000001##"},
       {spaces}},
      {"a text style's font file, then its big font in a new object",
       {"AcDbTextStyleTableRecord", "  2", "Standard", "  3", "txt", "AcDbTextStyleTableRecord",
        "  4", "bigfont.shx"},
       {"##000001##", "##000002##"},
       {"txt", "bigfont.shx"}},
      {"a block name: the object is deselected after it",
       {"AcDbBlockBegin", "  2", "Door", "  3", "Door", "  1", ""},
       {"##000001##", " "},
       {"Door"}},
      {"another subclass after AcDbMText ends the MTEXT",
       {"AcDbMText", "AcDbXrecord", "  3", "a", "  1", "b"},
       {"##000001##", "b"},
       {"a"}},
      {"so does a line beginning \"acdb\" in another case, which selects nothing",
       {"AcDbMText", "ACDB_CLASS", "  3", "a", "  1", "b"},
       {"##000001##", "b"},
       {"a"}},
      {"a named text marker keeps the MTEXT",
       {"AcDbMText", "CELL_VALUE", "  3", "a", "  1", "b"},
       {"", "##000001##"},
       {"ab"}},
      {"an empty group-1 value ends the chunks: they are the text",
       {"AcDbMText", "  3", "abc ", "  1", "", "AcDbBlockBegin", "  3", "def"},
       {"", "##000001##", "##000002##"},
       {"abc ", "def"}},
      {"chunks of an MTEXT that ends without its value stay as written",
       {"AcDbMText", "  3", "abc ", "  3", "def", " 71", "1", "  0", "TEXT", "AcDbText", "  1", "x"},
       {"abc ", "def", "##000001##"},
       {"x"}},
      {"another text value after them leaves them as written too",
       {"AcDbMText", "  3", "abc ", "  4", "x", "  1", "y"},
       {"abc ", "##000001##", "y"},
       {"x"}},
      {"and when the object's end is written without padding",
       {"AcDbMText", "  3", "abc ", "0", "LINE", "  1", "x"},
       {"abc ", "##000001##"},
       {"x"}},
      {"so do chunks followed by another subclass",
       {"AcDbMText", "  3", "abc ", "AcDbXrecord", "  1", "x"},
       {"abc ", "##000001##"},
       {"x"}},
  };
  ScanOptions withOthers;
  // Lets lines such as AcDbLinetypeTableRecord and AcDbBlockBegin select an object; the named text
  // markers do not include them.
  withOthers.otherObjects = true;
  for (const auto& c : cases) {
    Pair pair = scan(c.drawing, withOthers);
    Lines values;
    // Starts at 1 because each value is recognised by the group code on the line before it. Group
    // 4 is collected as well, for the cases where such a value follows a chunk or a font name.
    for (std::size_t i = 1; i < c.drawing.size(); ++i) {
      if (c.drawing[i - 1] == "  3" || c.drawing[i - 1] == "  1" || c.drawing[i - 1] == "  4")
        values.push_back(pair.skeleton[i]);
    }
    EXPECT_EQ(values, c.skeleton) << c.name;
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
  // Leaders are on, so the AcDbMLeader line in CLASSES would select an object, and the group-3
  // value after it would become a segment, if markers counted in that section.
  Pair pair = scan(drawing, opts(true, true, true, false));
  EXPECT_EQ(pair.text, (Lines{"##000001##", "Translate me"}));
  Lines expectedSkeleton = drawing;
  // The text is the value of the 24th pair, at index 2 * 23 + 1 = 47. All other lines must come
  // through unchanged.
  expectedSkeleton[47] = "##000001##";
  EXPECT_EQ(pair.skeleton, expectedSkeleton);
}

TEST(Scanner, EmptyAndOneSpaceLinesStayApartInTheSkeleton) {
  Pair pair = scan({"  0", "", " ", "  1"});
  // An empty line is written as one space and a line of one space as an escape. That leaves the
  // truly empty skeleton line free to mean a chunk whose text was joined to a later value.
  EXPECT_EQ(pair.skeleton, (Lines{"  0", " ", "\\U+0020", "  1"}));
}

TEST(Scanner, DecodesByVersion) {
  const Lines drawing = {"  8", "Ebene \xC3\xA4", "AcDbText", "  1", "Caf\xC3\xA9"};
  // At 1021 the bytes C3 A4 are one character, U+00E4. At 1018 each byte is a windows-1252
  // character of its own, so two come out, and each takes two bytes in the UTF-8 used for
  // comparison. The layer name shows that lines which are not text values are decoded the same
  // way.
  Pair utf8 = scan(drawing, {}, 1021);
  EXPECT_EQ(utf8.skeleton[1], "Ebene \xC3\xA4");
  EXPECT_EQ(utf8.text[1], "Caf\xC3\xA9");
  Pair ansi = scan(drawing, {}, 1018);  // the same bytes as windows-1252 characters
  EXPECT_EQ(ansi.skeleton[1], "Ebene \xC3\x83\xC2\xA4");
  EXPECT_EQ(ansi.text[1], "Caf\xC3\x83\xC2\xA9");
  Pair east =
      scan({"AcDbText", "  1", "\xD6\xD0\xCE\xC4"}, {}, 1015, CodePage::open("windows-936"));
  // Four bytes make two characters in this code page, so decoding below 1021 follows the page that
  // is passed in and not a fixed one.
  EXPECT_EQ(east.text[1], "\xE4\xB8\xAD\xE6\x96\x87");
}

TEST(Scanner, CallsProgressAfterEveryTenthSegment) {
  Lines drawing;
  for (int i = 0; i < 25; ++i) {
    // Each text needs a marker of its own, since only the first segment of a selected object is
    // taken.
    drawing.insert(drawing.end(), {"AcDbText", "  1", "text " + std::to_string(i)});
  }
  Pair pair = scan(drawing);
  // 25 segments give calls after the 10th and the 20th; the last five do not fill another ten. The
  // 25th identifier is at text index 2 * 24 = 48.
  EXPECT_EQ(pair.progressCalls, 2);
  EXPECT_EQ(pair.text[48], "##000025##");
}

TEST(Scanner, MalformedEscapeFailsWithTheLine) {
  try {
    // Two hex digits are too few for an escape. The counting scanner keeps such a sequence as
    // text, whereas extraction stops and reports the drawing line, counted from 1, with the faulty
    // sequence in the cause.
    scan({"  0", "AcDbText", "  1", "bad \\U+12"});
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.line(), 4u);
    EXPECT_NE(e.cause().find("\\U+12"), std::string::npos) << e.cause();
  }
}

}  // namespace
}  // namespace lexdraft
