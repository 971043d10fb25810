/*
 * Writes units as XLIFF 1.2 and 2.1 files and checks them in two ways: by reading them back with
 * readXliff, and by comparing the XML itself with literals. The round trips share sampleUnits and
 * the loop over kVersions; one takes the file as written, the other first edits targets into it as
 * a translator's tool would. The remaining tests pin down the exact markup, carriage returns, a
 * file without units, and what is on disk when a writer is dropped or refuses its language. Files
 * go through writeXliff into a TempDir, which has to outlive the reading.
 */
#include "engines/xliff_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "foundations/error.h"
#include "support/test_support.h"
#include "engines/xliff_reader.h"
#include "xliff_test_support.h"

namespace lexdraft {
namespace {

using testing::readFile;
using testing::TempDir;

const XliffVersion kVersions[] = {XliffVersion::V1_2, XliffVersion::V2_1};

// Labels the trace of a failure; whatever is not V1_2 is shown as 2.1.
std::string name(XliffVersion version) { return version == XliffVersion::V1_2 ? "1.2" : "2.1"; }

// The file name is fixed, so a second call with the same dir replaces the first file. Tests that
// write twice read the first result into a string before going on.
std::string writeXliff(const TempDir& dir, XliffVersion version, const std::vector<Unit>& units,
                      XliffFileInfo info = {"en", "plan.dxf", "plan-trans2.txt"}) {
  const std::string path = dir.file("plan.xlf");
  XliffWriter writer(version, path, info);
  for (const Unit& unit : units) writer.writeUnit(unit);
  writer.finish();
  return path;
}

// Units that exercise every way text and codes go into XLIFF.
std::vector<Unit> sampleUnits() {
  // The zero is appended as a character because a string built from a literal's pointer ends at
  // the first zero, which would lose "end" as well.
  const std::u16string controls = std::u16string(u"bell\u0007 nul") + char16_t(0) + u"end";
  // Neighbouring pieces differ in kind throughout: the reader merges pieces of one kind, so two
  // texts in a row would come back as one and fail the comparison. The ids leave out 4 and jump to
  // 999999, so nothing may rely on them being consecutive. Unit 7 ends with a brace that has no
  // opening partner.
  return {
      {1, {text("Plain text")}, {u"TEXT", u"0", u"2F", std::nullopt}},
      {2,
       {code("{\\fArial|b0|i0;\\C1;"), text("red "), code("}\\P{\\H2x;"), text("tall"),
        code("}")},
       {u"MTEXT", u"Walls", u"1A0", u"12.5,3,0"}},
      {3, {text("图纸 标题 "), code("\\P"), text("emoji 😀 and <&> \"quotes\" ]]>")}, {}},
      {5, {Piece::text(controls)}, {u"ATTRIB", u"Layer <&>", u"", std::nullopt}},
      {6, {text("  leading and trailing  \ttab\nline feed\r\ncarriage return\r")}, {}},
      {7, {code("{\\C1;"), text("never closed "), code("}"), text(" then "), code("}")}, {}},
      {8, {text("brace "), code("\\{"), text(" and stack "), code("\\S1/2;"), text("end")}, {}},
      {999999, {text("x"), code("\\~"), text("y")}, {}},
  };
}

// Everything written comes back: each unit's source (pieces of a kind merged), and for 1.2 the
// target copy of it with no problem; 2.1 segments start without a target.
TEST(XliffRoundTrip, SourcesComeBackAsWritten) {
  for (XliffVersion version : kVersions) {
    SCOPED_TRACE(name(version));
    TempDir dir;
    const std::vector<Unit> units = sampleUnits();
    XliffDocument read = readXliff(writeXliff(dir, version, units));
    EXPECT_EQ(read.version, version);
    EXPECT_EQ(read.sourceLanguage, "en");
    EXPECT_EQ(read.original, "plan.dxf");
    EXPECT_EQ(read.skeletonHref, "plan-trans2.txt");
    // Compared before the loop, which looks up only expected ids and would not notice an extra
    // unit.
    ASSERT_EQ(read.units.size(), units.size());
    for (const Unit& unit : units) {
      SCOPED_TRACE("unit " + std::to_string(unit.id));
      ASSERT_TRUE(read.units.count(unit.id));
      const TranslatedUnit& back = read.units.at(unit.id);
      EXPECT_EQ(back.source, unit.source);
      if (version == XliffVersion::V1_2) {
        EXPECT_EQ(back.status, TargetStatus::Present);
        EXPECT_EQ(back.target, unit.source);
        EXPECT_EQ(back.state, "needs-translation");
        EXPECT_TRUE(back.problems.empty());
      } else {
        // The 2.1 writer leaves the target out and marks the segment "initial", whereas 1.2 copies
        // the source into a target marked "needs-translation".
        EXPECT_EQ(back.status, TargetStatus::Missing);
        EXPECT_EQ(back.state, "initial");
      }
    }
  }
}

// A target filled in the writer's own markup (a prefix in front of the source's content, codes
// and controls included) reads back as that prefix and the source, with nothing to report.
TEST(XliffRoundTrip, FilledTargetsComeBackWithTheirCodes) {
  for (XliffVersion version : kVersions) {
    SCOPED_TRACE(name(version));
    TempDir dir;
    const std::vector<Unit> units = sampleUnits();
    const std::string path = writeXliff(dir, version, units);
    std::string xml = readFile(path);
    if (version == XliffVersion::V1_2) {
      // The 1.2 file already holds a copy of the source in the target, so replacing the opening
      // tag is enough to put the prefix before it.
      xml = std::regex_replace(xml, std::regex("<target state=\"needs-translation\">"),
                               "<target state=\"translated\">译 😀 ");
    } else {
      // With no target in 2.1, one is built from the captured source. [\s\S] is used since a dot
      // does not match the line feed in unit 6, and the lazy *? stops at the first closing tag
      // instead of running on into later units.
      xml = std::regex_replace(xml, std::regex("<source>([\\s\\S]*?)</source>"),
                               "<source>$1</source><target>译 😀 $1</target>");
    }
    testing::writeFile(path, xml);
    XliffDocument read = readXliff(path);
    for (const Unit& unit : units) {
      SCOPED_TRACE("unit " + std::to_string(unit.id));
      const TranslatedUnit& back = read.units.at(unit.id);
      // The prefix merges with a source that begins with text, so unit 1 is expected as the single
      // piece "译 😀 Plain text". Unit 2 begins with a code, so there the prefix stays a piece of
      // its own. front() needs a source with at least one piece, which the samples all have.
      std::vector<Piece> expected = {text("译 😀 ")};
      if (unit.source.front().kind == Piece::Kind::Text) {
        expected[0].content += unit.source.front().content;
        expected.insert(expected.end(), unit.source.begin() + 1, unit.source.end());
      } else {
        expected.insert(expected.end(), unit.source.begin(), unit.source.end());
      }
      EXPECT_EQ(back.status, TargetStatus::Present);
      EXPECT_EQ(back.target, expected);
      EXPECT_TRUE(back.problems.empty());
    }
  }
}

// The markup CAT tools see: paired braces, placeholders with the native code, readable forms,
// controls as codes, the context as notes, whitespace kept.
TEST(XliffWriter, WritesOneUnitInEachVersionsMarkup) {
  TempDir dir;
  // A single unit that brings out the numbering: the first brace pair shares id 1, \P takes 2 and
  // the unclosed brace 3. The code "}\P" is split into the end of the pair and a placeholder. In
  // 1.2 the control character counts separately, as c1.
  Unit unit{7,
            {code("{\\C1;"), text("A&B"), code("}\\P"), Piece::text(u"\u0001"), code("{")},
            {u"MTEXT", u"0", u"2F", u"1.5,2,0"}};
  std::string xml12 = readFile(writeXliff(dir, XliffVersion::V1_2, {unit}));
  EXPECT_EQ(xml12,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
            "  <file original=\"plan.dxf\" source-language=\"en\" datatype=\"plaintext\">\n"
            "    <header>\n"
            "      <skl>\n"
            "        <external-file href=\"plan-trans2.txt\" />\n"
            "      </skl>\n"
            "    </header>\n"
            "    <body>\n"
            "      <trans-unit id=\"7\" xml:space=\"preserve\">\n"
            "        <source><bpt id=\"1\">{\\C1;</bpt>A&amp;B<ept id=\"1\">}</ept>"
            "<ph id=\"2\" ctype=\"lb\">\\P</ph><ph id=\"c1\" ctype=\"x-char\">\\U+0001</ph>"
            "<it id=\"3\" pos=\"open\">{</it></source>\n"
            "        <target state=\"needs-translation\"><bpt id=\"1\">{\\C1;</bpt>A&amp;B"
            "<ept id=\"1\">}</ept><ph id=\"2\" ctype=\"lb\">\\P</ph>"
            "<ph id=\"c1\" ctype=\"x-char\">\\U+0001</ph><it id=\"3\" pos=\"open\">{</it>"
            "</target>\n"
            "        <note>Object: MTEXT</note>\n"
            "        <note>Layer: 0</note>\n"
            "        <note>Handle: 2F</note>\n"
            "        <note>Insertion point: 1.5,2,0</note>\n"
            "      </trans-unit>\n"
            "    </body>\n"
            "  </file>\n"
            "</xliff>\n");
  // The ampersands in both file names check that attribute values are escaped, and de-CH that the
  // language is passed through.
  std::string xml21 = readFile(writeXliff(dir, XliffVersion::V2_1, {unit}, {"de-CH", "a&b.dxf", "a&b-trans2.txt"}));
  // Native codes move out of the text into originalData, numbered d1 to d4 in order of appearance,
  // and the inline elements refer to them. The pair needs two entries, d1 and d2, while the
  // control character is a cp element and takes none. The namespace ends in 2.0 although the
  // version is 2.1.
  EXPECT_EQ(xml21,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" version=\"2.1\" "
            "srcLang=\"de-CH\">\n"
            "  <file id=\"f1\" original=\"a&amp;b.dxf\">\n"
            "    <skeleton href=\"a&amp;b-trans2.txt\" />\n"
            "    <unit id=\"7\" xml:space=\"preserve\">\n"
            "      <notes>\n"
            "        <note category=\"object\">Object: MTEXT</note>\n"
            "        <note category=\"layer\">Layer: 0</note>\n"
            "        <note category=\"handle\">Handle: 2F</note>\n"
            "        <note category=\"position\">Insertion point: 1.5,2,0</note>\n"
            "      </notes>\n"
            "      <originalData>\n"
            "        <data id=\"d1\">{\\C1;</data>\n"
            "        <data id=\"d2\">}</data>\n"
            "        <data id=\"d3\">\\P</data>\n"
            "        <data id=\"d4\">{</data>\n"
            "      </originalData>\n"
            "      <segment state=\"initial\">\n"
            "        <source><pc id=\"1\" type=\"fmt\" dataRefStart=\"d1\" dataRefEnd=\"d2\">A&amp;B"
            "</pc><ph id=\"2\" disp=\"¶\" type=\"fmt\" dataRef=\"d3\"/><cp hex=\"0001\"/>"
            "<sc id=\"3\" isolated=\"yes\" type=\"fmt\" dataRef=\"d4\"/></source>\n"
            "      </segment>\n"
            "    </unit>\n"
            "  </file>\n"
            "</xliff>\n");
}

// A carriage return would be read back as a line feed if written bare: 2.1 writes a character
// reference, 1.2 a character code, since OmegaT writes references back bare.
TEST(XliffWriter, KeepsCarriageReturns) {
  TempDir dir;
  std::string xml21 = readFile(writeXliff(dir, XliffVersion::V2_1, {{1, {text("a\rb")}, {}}}));
  EXPECT_NE(xml21.find("<source>a&#13;b</source>"), std::string::npos) << xml21;
  // Searches the whole file, so a bare carriage return used as a line end would fail too.
  EXPECT_EQ(xml21.find('\r'), std::string::npos);
  std::string xml12 = readFile(writeXliff(dir, XliffVersion::V1_2, {{1, {text("a\rb")}, {}}}));
  EXPECT_NE(xml12.find("<source>a<ph id=\"c1\" ctype=\"x-char\">\\U+000D</ph>b</source>"),
            std::string::npos)
      << xml12;
}

// A drawing without texts still gives a file each version accepts, with no unit in it.
TEST(XliffWriter, AFileWithoutUnitsReadsBackEmpty) {
  for (XliffVersion version : kVersions) {
    SCOPED_TRACE(name(version));
    TempDir dir;
    XliffDocument read = readXliff(writeXliff(dir, version, {}));
    EXPECT_TRUE(read.units.empty());
  }
}

// Nothing is left beside the target when a writer is dropped before finish, and a language
// that is no language tag is refused before anything is created.
TEST(XliffWriter, LeavesNothingWithoutFinishAndRefusesBadLanguages) {
  TempDir dir;
  {
    // The inner scope destroys the writer, with a unit already written but finish not called,
    // before the folder is examined.
    XliffWriter writer(XliffVersion::V1_2, dir.file("plan.xlf"), {"en", "plan.dxf", "s.txt"});
    writer.writeUnit({1, {text("x")}, {}});
  }
  // Testing for an empty folder also catches a temporary file left under some other name.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  // A constructor that throws never gets its destructor run, so the check that follows shows the
  // refusal itself left no file.
  EXPECT_THROW(XliffWriter(XliffVersion::V2_1, dir.file("plan.xlf"), {"en us", "p", "s"}), Error);
  EXPECT_THROW(XliffWriter(XliffVersion::V1_2, dir.file("plan.xlf"), {"", "p", "s"}), Error);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace lexdraft
