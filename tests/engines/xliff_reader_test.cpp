/*
 * Turns small XLIFF 1.2 and 2.1 documents into units of text and native drawing codes, and checks
 * how unusable input is refused. Most tests wrap a target in a fixed envelope and a fixed source,
 * parse the result from memory and compare status, pieces and code problems with exact expected
 * values. The envelopes also fix the line numbers that the error tests expect, so their line
 * breaks matter as much as their elements. Only the last test goes through a file on disk.
 */
#include "engines/xliff_reader.h"

#include <gtest/gtest.h>

#include "foundations/error.h"
#include "support/test_support.h"
#include "xliff_test_support.h"

namespace lexdraft {
namespace {

using Kind = CodeProblem::Kind;

std::string file12(const std::string& units) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
         "<file original=\"plan.dxf\" source-language=\"en\" datatype=\"plaintext\">\n"
         "<header><skl><external-file href=\"plan-trans2.txt\"/></skl></header>\n"
         "<body>\n" +
         units + "</body>\n</file>\n</xliff>\n";
}

// Two nested pairs and a line break, as the writer makes them.
const std::string kSource12 =
    "<source><bpt id=\"1\">{\\C1;</bpt>red <bpt id=\"2\">{\\H2x;</bpt>tall<ept id=\"2\">}</ept>"
    "<ept id=\"1\">}</ept><ph id=\"3\" ctype=\"lb\">\\P</ph>next</source>";

// Parses one 1.2 unit that has the fixed source and the given target markup. The caller passes the
// whole target element, so an empty string yields a unit with no target at all, which differs from
// an empty target. The id 4 must match the key in the lookup, since at() throws for an absent key.
TranslatedUnit readUnit12(const std::string& target) {
  XliffDocument read = parseXliff(
      file12("<trans-unit id=\"4\">" + kSource12 + target + "</trans-unit>\n"), "t.xlf");
  return read.units.at(4);
}

// The problems are the complete expected list, in order; an empty list means the codes are
// accepted.
struct TargetCase {
  std::string label;
  std::string target;
  std::vector<CodeProblem> problems;
};

// Codes may move anywhere; one missing, added, doubled, changed, or a pair closed before it
// opens or across another pair, is reported with the code's id.
TEST(XliffReader, ChecksATargetsCodesAgainstItsSource) {
  // These repeat the codes of the fixed source under the same ids. The two halves of a pair share
  // one id, so losing just the closing half of pair 1 is reported as Missing "1".
  const std::string b1 = "<bpt id=\"1\">{\\C1;</bpt>", e1 = "<ept id=\"1\">}</ept>";
  const std::string b2 = "<bpt id=\"2\">{\\H2x;</bpt>", e2 = "<ept id=\"2\">}</ept>";
  const std::string ph = "<ph id=\"3\">\\P</ph>";
  // Each faulty case expects exactly one problem. A code with a known id but other content is
  // Changed, not Missing plus Added. In the crossing case, pair 1 closes while pair 2 is still
  // open, and only pair 1 is reported, although pair 2 closes after it.
  const std::vector<TargetCase> cases = {
      {"same order", b1 + "rot " + b2 + "hoch" + e2 + e1 + ph + "weiter", {}},
      {"moved", ph + "weiter " + b2 + "hoch" + e2 + " " + b1 + "rot" + e1, {}},
      {"inside a marker",
       "<mrk mtype=\"seg\" mid=\"1\">" + b1 + b2 + e2 + e1 + ph + "x</mrk>", {}},
      {"missing", b1 + "rot " + b2 + "hoch" + e2 + e1 + "weiter", {{Kind::Missing, "3"}}},
      {"missing close", b1 + b2 + e2 + ph, {{Kind::Missing, "1"}}},
      {"duplicated", b1 + b2 + e2 + e1 + ph + ph, {{Kind::Duplicated, "3"}}},
      {"added", b1 + b2 + e2 + e1 + ph + "<ph id=\"9\">\\H3x;</ph>", {{Kind::Added, "9"}}},
      {"added unknown element", b1 + b2 + e2 + e1 + ph + "<x id=\"5\"/>", {{Kind::Added, "5"}}},
      {"changed", b1 + b2 + e2 + e1 + "<ph id=\"3\">\\C3;</ph>", {{Kind::Changed, "3"}}},
      {"closed before opened", e1 + b1 + b2 + e2 + ph, {{Kind::OutOfOrder, "1"}}},
      {"crossing", b1 + b2 + e1 + e2 + ph, {{Kind::OutOfOrder, "1"}}},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.label);
    TranslatedUnit unit = readUnit12("<target>" + c.target + "</target>");
    // Faulty codes do not alter the status: a target with content is Present whatever problems are
    // listed beside it.
    EXPECT_EQ(unit.status, TargetStatus::Present);
    EXPECT_EQ(unit.problems, c.problems);
  }
}

// The target's pieces carry the native codes where the translator put them.
TEST(XliffReader, GivesTheTargetWithItsNativeCodes) {
  TranslatedUnit unit = readUnit12(
      "<target state=\"translated\"><ph id=\"3\">\\P</ph>weiter <bpt id=\"1\">{\\C1;</bpt>rot "
      "<bpt id=\"2\">{\\H2x;</bpt>hoch<ept id=\"2\">}</ept><ept id=\"1\">}</ept></target>");
  // Codes that touch are joined into one piece: the two closing braces come out as "}}". In the
  // source the line break follows them directly, so there the piece is "}}\P".
  EXPECT_EQ(unit.target,
            (std::vector<Piece>{code("\\P"), text("weiter "), code("{\\C1;"), text("rot "),
                                code("{\\H2x;"), text("hoch"), code("}}")}));
  EXPECT_EQ(unit.source, (std::vector<Piece>{code("{\\C1;"), text("red "), code("{\\H2x;"),
                                             text("tall"), code("}}\\P"), text("next")}));
  EXPECT_EQ(unit.state, "translated");
  EXPECT_TRUE(unit.problems.empty());
}

// No target, an empty one, and one that is only a space are told apart.
TEST(XliffReader, TellsMissingAndEmptyTargetsApart) {
  EXPECT_EQ(readUnit12("").status, TargetStatus::Missing);
  EXPECT_EQ(readUnit12("<target/>").status, TargetStatus::Empty);
  EXPECT_EQ(readUnit12("<target state=\"new\"></target>").status, TargetStatus::Empty);
  TranslatedUnit space = readUnit12("<target> </target>");
  EXPECT_EQ(space.status, TargetStatus::Present);
  EXPECT_EQ(space.target, std::vector<Piece>{text(" ")});
}

// Units come in any order, also inside groups, and a namespace prefix changes nothing.
TEST(XliffReader, TakesUnitsInAnyOrderAndUnderAnyPrefix) {
  // Units are looked up by their id, not by their position: 9, 2 and 5 are found although they
  // stand in that order and 2 lies inside a group. The placeholder of type x-char stands for a
  // character, so its \U+0007 becomes that character and joins the text "deux" instead of forming
  // a code piece.
  const std::string xml =
      "<x:xliff version=\"1.2\" xmlns:x=\"urn:oasis:names:tc:xliff:document:1.2\">"
      "<x:file original=\"p.dxf\" source-language=\"fr\" datatype=\"plaintext\"><x:body>"
      "<x:trans-unit id=\"9\"><x:source>nine</x:source><x:target>neuf</x:target></x:trans-unit>"
      "<x:group><x:trans-unit id=\"2\"><x:source>two</x:source>"
      "<x:target>deux<x:ph id=\"c1\" ctype=\"x-char\">\\U+0007</x:ph></x:target>"
      "</x:trans-unit></x:group>"
      "<x:trans-unit id=\"5\"><x:source>five</x:source></x:trans-unit>"
      "</x:body></x:file></x:xliff>";
  XliffDocument read = parseXliff(xml, "t.xlf");
  EXPECT_EQ(read.sourceLanguage, "fr");
  ASSERT_EQ(read.units.size(), 3u);
  EXPECT_EQ(read.units.at(9).target, std::vector<Piece>{text("neuf")});
  EXPECT_EQ(read.units.at(2).target, std::vector<Piece>{Piece::text(u"deux\u0007")});
  EXPECT_EQ(read.units.at(5).status, TargetStatus::Missing);
}

std::string file21(const std::string& units) {
  return "<?xml version=\"1.0\"?>\n"
         "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" version=\"2.1\" srcLang=\"en\">\n"
         "<file id=\"f1\" original=\"plan.dxf\"><skeleton href=\"plan-trans2.txt\"/>\n" +
         units + "</file>\n</xliff>\n";
}

// In 2.1 the inline elements hold no native code themselves but refer to these entries by id: d1
// opens the colour group, d2 closes it and d3 is the line break.
const std::string kData21 =
    "<originalData><data id=\"d1\">{\\C1;</data><data id=\"d2\">}</data>"
    "<data id=\"d3\">\\P</data></originalData>";

// Parses one 2.1 unit made of the shared code data and the given segments. Version and skeleton
// reference are checked on each call, so all tests that use this helper cover them too.
TranslatedUnit readUnit21(const std::string& segments) {
  XliffDocument read = parseXliff(file21("<unit id=\"3\">" + kData21 + segments + "</unit>\n"),
                                  "t.xlf");
  EXPECT_EQ(read.version, XliffVersion::V2_1);
  EXPECT_EQ(read.skeletonHref, "plan-trans2.txt");
  return read.units.at(3);
}

// As pieces this is "{\C1;", "red", "}\P" and "next" when nothing stands between the closing brace
// and the line break.
const std::string kSource21 =
    "<source><pc id=\"1\" dataRefStart=\"d1\" dataRefEnd=\"d2\">red</pc>"
    "<ph id=\"2\" dataRef=\"d3\"/>next</source>";

// A pair may come back as <pc> or as <sc>/<ec>; a CAT tool may cut the unit into segments and
// reorder their targets; ignorables without a target keep their source; <cp> is a character.
TEST(XliffReader, JoinsTheSegmentsOfA21UnitInTheirTargetOrder) {
  // The source has pair 1 as one spanning element and the target has it as separate start and end
  // elements; they match by id and content, so no problem is reported. The character given by its
  // hex value 0001 joins the text before it, giving one piece "rot" plus U+0001.
  TranslatedUnit asPairs = readUnit21(
      "<segment>" + kSource21 +
      "<target><ph id=\"2\" dataRef=\"d3\"/>weiter<sc id=\"1\" dataRef=\"d1\"/>rot"
      "<cp hex=\"0001\"/><ec startRef=\"1\" dataRef=\"d2\"/></target></segment>");
  EXPECT_TRUE(asPairs.problems.empty());
  EXPECT_EQ(asPairs.target, (std::vector<Piece>{code("\\P"), text("weiter"), code("{\\C1;"),
                                                Piece::text(u"rot\u0001"), code("}")}));

  // Orders count ignorables as well: the last segment asks for place 1, the first for place 3, and
  // the ignorable keeps place 2. The target therefore reads "\P", "A", the pair around "C", then "
  // " and "B" joined as " B", while the source stays in document order. Pair 1 has moved from the
  // first segment to the last without a problem, so codes are compared over the whole unit, not
  // segment by segment.
  TranslatedUnit split = readUnit21(
      "<segment state=\"translated\"><source><sc id=\"1\" dataRef=\"d1\"/>red<ec startRef=\"1\" "
      "dataRef=\"d2\"/></source><target order=\"3\">B</target></segment>"
      "<ignorable><source> </source></ignorable>"
      "<segment><source><ph id=\"2\" dataRef=\"d3\"/>next</source>"
      "<target order=\"1\"><ph id=\"2\" dataRef=\"d3\"/>A<pc id=\"1\" dataRefStart=\"d1\" "
      "dataRefEnd=\"d2\">C</pc></target></segment>");
  EXPECT_EQ(split.state, "translated");
  EXPECT_EQ(split.source, (std::vector<Piece>{code("{\\C1;"), text("red"), code("}"),
                                              text(" "), code("\\P"), text("next")}));
  EXPECT_EQ(split.target, (std::vector<Piece>{code("\\P"), text("A"), code("{\\C1;"), text("C"),
                                              code("}"), text(" B")}));
  EXPECT_TRUE(split.problems.empty());
}

// A 2.1 unit is translated only when every segment is; codes are checked as in 1.2.
TEST(XliffReader, ChecksA21UnitsTargets) {
  EXPECT_EQ(readUnit21("<segment>" + kSource21 + "</segment>").status, TargetStatus::Missing);
  EXPECT_EQ(readUnit21("<segment>" + kSource21 + "<target/></segment>").status,
            TargetStatus::Empty);
  EXPECT_EQ(readUnit21("<segment><source>a</source><target>b</target></segment>"
                       "<segment><source>c</source></segment>")
                .status,
            TargetStatus::Missing);
  // The list does not follow the order of the target: the early closing of pair 1 stands first in
  // the markup but is reported last, after the changed and the added code. Placeholder 2 counts as
  // Changed because it now refers to d1 instead of d3.
  TranslatedUnit wrong = readUnit21(
      "<segment>" + kSource21 +
      "<target><ec startRef=\"1\" dataRef=\"d2\"/>x<sc id=\"1\" dataRef=\"d1\"/>"
      "<ph id=\"2\" dataRef=\"d1\"/><ph id=\"7\" dataRef=\"d3\"/></target></segment>");
  EXPECT_EQ(wrong.problems, (std::vector<CodeProblem>{{Kind::Changed, "2"},
                                                      {Kind::Added, "7"},
                                                      {Kind::OutOfOrder, "1"}}));
}

// One input that must be refused, with the line to be reported, counted from 1.
struct BadFile {
  std::string label;
  std::string xml;
  std::uint64_t line;
  std::string cause;  // a part of it
};

// What cannot be read stops with the file, the line and why.
TEST(XliffReader, RefusesFilesItCannotReadWithTheLine) {
  const std::vector<BadFile> cases = {
      {"not well-formed", file12("<trans-unit id=\"1\"><source>a</target>\n</trans-unit>\n"), 6,
       "the XML does not parse: Start-end tags mismatch"},
      {"not XML", "just text\n", 2, "the XML does not parse"},  // found at the end
      {"empty", "", 1, "the XML does not parse"},
      {"another root", "<?xml version=\"1.0\"?>\n<html><body/></html>", 2,
       "neither XLIFF 1.2 nor XLIFF 2.1: the root is <html>"},
      {"XLIFF 1.1",
       "<xliff version=\"1.1\" xmlns=\"urn:oasis:names:tc:xliff:document:1.1\"></xliff>", 1,
       "namespace \"urn:oasis:names:tc:xliff:document:1.1\", version \"1.1\""},
      {"no namespace", "<xliff version=\"1.2\"/>", 1, "neither XLIFF 1.2 nor XLIFF 2.1"},
      {"id not a number", file12("<trans-unit id=\"1\"><source/></trans-unit>\n"
                                 "<trans-unit id=\"x7\"><source/></trans-unit>\n"),
       7, "the unit id \"x7\" is not a number"},
      {"id twice", file12("<trans-unit id=\"1\"><source/></trans-unit>\n\n"
                          "<trans-unit id=\"1\"><source/></trans-unit>\n"),
       8, "unit 1 comes twice"},
      {"target order out of range",
       file21("<unit id=\"1\"><segment><source>a</source>\n<target order=\"2\">b</target>"
              "</segment></unit>"),
       5, "a target's order does not fit"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      // The input is text in memory; the name is only passed along so that the error can carry it.
      parseXliff(c.xml, "plan.xlf");
      // Reached only if parsing returns normally. The failure does not stop the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.file(), "plan.xlf");
      EXPECT_EQ(e.line(), c.line);
      EXPECT_NE(e.cause().find(c.cause), std::string::npos) << e.cause();
    }
  }
}

// Files saved as UTF-16 by an editor read like UTF-8 ones, lines counted alike; a missing file
// is an error naming it.
TEST(XliffReader, ReadsUtf16FilesAndNamesMissingOnes) {
  testing::TempDir dir;
  const std::string path = dir.file("plan.xlf");
  // The XML declaration inside the text still says UTF-8 while the bytes are UTF-16, so the reader
  // cannot rely on the declaration. The emoji lies above U+FFFF and takes two UTF-16 units, which
  // must come back as one character.
  testing::writeFile(path, testing::utf16le(file12(
                               "<trans-unit id=\"3\"><source>é</source><target>ü😀</target>"
                               "</trans-unit>\n")));
  XliffDocument read = readXliff(path);
  EXPECT_EQ(read.units.at(3).target, std::vector<Piece>{text("ü😀")});
  EXPECT_EQ(read.units.at(3).line, 6u);
  EXPECT_THROW(readXliff(dir.file("missing.xlf")), Error);
}

}  // namespace
}  // namespace lexdraft
