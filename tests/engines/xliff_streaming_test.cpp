// Reading XLIFF a piece at a time: whatever the pieces the file arrives in, the units, lines and
// faults found are those of the whole file; the lookup of re-construction reads on as it goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml_piece_reader.h"
#include "engines/xliff_reader.h"
#include "engines/xliff_texts.h"
#include "foundations/error.h"
#include "support/test_support.h"
#include "xliff_test_support.h"

namespace lexdraft {
namespace {

std::string file12(const std::string& units) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE xliff [ <!ENTITY x \"<unit>\"> ]>\n"
         "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n"
         "<file original=\"plan.dxf\" source-language=\"en\" datatype=\"plaintext\">\n"
         "<header><skl><external-file href=\"plan-trans2.txt\"/></skl></header>\n"
         "<body>\n" +
         units + "</body>\n</file>\n</xliff>\n";
}

// Everything the piece reader gives, as one line per piece, with pieces of the file `size` bytes
// long.
std::vector<std::string> piecesOf(const std::string& xml, std::size_t size) {
  XmlPieceReader reader(
      XmlPieceReader::sourceOf(xml, size), "t.xml",
      [](std::string_view name, const std::vector<std::string>&) { return name == "unit"; });
  std::vector<std::string> pieces;
  XmlPieceReader::Piece piece;
  while (reader.next(piece))
    pieces.push_back(std::to_string(static_cast<int>(piece.kind)) + " " + std::to_string(piece.line) +
                     " " + std::string(piece.text));
  return pieces;
}

// Markup that may hide "<" and ">" (comments, CDATA, quoted values, a document type's internal
// subset, processing instructions) must not be taken for tags, however the bytes are cut.
TEST(XmlPieceReader, FindsTheSamePiecesWhateverTheCuts) {
  const std::string xml =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE r [ <!ENTITY e \"a>b\"> ]>\n<r a=\"1>2\" b='</r>'>\n"
      "<!-- <unit> </r> -->\n<g><unit id=\"1\"><![CDATA[</unit>]]><x/><?pi </unit>?>\n</unit>"
      "<empty/></g>\n<unit id=\"2\"/>\n</r>\n";
  const std::vector<std::string> whole = piecesOf(xml, xml.size());
  const std::vector<std::string> expected = {
      "0 3 <r a=\"1>2\" b='</r>'>",
      "0 5 <g>",
      "1 5 <unit id=\"1\"><![CDATA[</unit>]]><x/><?pi </unit>?>\n</unit>",
      "0 6 <empty/>",
      "2 6 </g>",
      "0 7 <unit id=\"2\"/>",  // empty: comes as a tag
      "2 8 </r>"};
  EXPECT_EQ(whole, expected);
  for (std::size_t size : {1u, 2u, 3u, 7u, 64u}) EXPECT_EQ(piecesOf(xml, size), whole) << size;
}

TEST(XmlPieceReader, RefusesMarkupCutShortOrUnpairedWithItsLine) {
  struct Case {
    std::string xml;
    std::uint64_t line;
    std::string cause;
  };
  const std::vector<Case> cases = {
      {"<r>\n<!-- never closed\n", 2, "Error parsing comment"},
      {"<r>\n<a>\n</b>\n</r>", 3, "Start-end tags mismatch"},
      {"<r>\n<unit><a></unit>\n</r>", 2, "Start-end tags mismatch"},
      {"<r>\n<a>\n", 3, "Start-end tags mismatch"},
      {"<r>\n<a b=\"1\"\n", 2, "Error parsing start element tag"},
      {"\n\n", 3, "No document element found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    for (std::size_t size : {std::size_t{1}, c.xml.size() + 1}) {
      try {
        piecesOf(c.xml, size);
        ADD_FAILURE() << "no error";
      } catch (const Error& e) {
        EXPECT_EQ(e.line(), c.line);
        EXPECT_NE(e.cause().find(c.cause), std::string::npos) << e.cause();
      }
    }
  }
}

// A file saved as UTF-16 is read 64 KB at a time: a character of two UTF-16 units cut by the end
// of a piece must come out whole.
TEST(XliffUnitReader, ReadsUtf16CharactersCutByThePieces) {
  testing::TempDir dir;
  const std::string whole = file12("<trans-unit id=\"3\"><source>é</source><target>");
  const std::string head = whole.substr(0, whole.find("</body>"));
  // After the byte order mark, the first piece holds 32767 units: the pair's first unit is the
  // last of them.
  const std::size_t unitsBefore = decodeUtf8(head).size();
  ASSERT_LT(unitsBefore, 32766u);
  const std::string filler(32766 - unitsBefore, 'x');
  const std::string xml =
      head + filler + "😀</target></trans-unit>\n" + whole.substr(whole.find("</body>"));
  const std::string path = dir.file("plan.xlf");
  testing::writeFile(path, testing::utf16le(xml));
  XliffDocument read = readXliff(path);
  ASSERT_EQ(read.units.count(3), 1u);
  EXPECT_EQ(read.units.at(3).target, std::vector<Piece>{text(filler + "😀")});
  EXPECT_EQ(read.skeletonHref, "plan-trans2.txt");
  EXPECT_EQ(read.original, "plan.dxf");
}

std::string unit12(int id, const std::string& target) {
  return "<trans-unit id=\"" + std::to_string(id) + "\"><source>s" + std::to_string(id) +
         "</source><target>" + target + "</target></trans-unit>\n";
}

// Units in another order than the skeleton's are found all the same; units asked for that the
// file lacks are missing; the check finds a unit that comes twice, however far apart.
TEST(XliffTexts, FindsUnitsInAnyOrderReadingOn) {
  testing::TempDir dir;
  const std::string path = dir.file("plan.xlf");
  testing::writeFile(path, file12(unit12(2, "zwei") + unit12(1, "eins") + "<group>" +
                                  unit12(3, "drei") + "</group>" + unit12(9, "neun")));
  const XliffHead head = checkXliff(path);
  EXPECT_EQ(head.skeletonHref, "plan-trans2.txt");
  EXPECT_EQ(head.sourceLanguage, "en");

  XliffTexts texts(path);
  std::u16string found;
  for (auto [identifier, expected] : std::vector<std::pair<std::u16string, std::u16string>>{
           {u"000001", u"eins"}, {u"000002", u"zwei"}, {u"000004", u""}, {u"000003", u"drei"}}) {
    EXPECT_EQ(texts.find(identifier, found), !expected.empty()) << encodeUtf8(identifier);
    EXPECT_EQ(found, expected);
  }
  EXPECT_EQ(texts.takeReport().missing, std::vector<std::string>{"##000004##"});

  testing::writeFile(path, file12(unit12(1, "a") + unit12(2, "b") + unit12(1, "c")));
  try {
    checkXliff(path);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.line(), 9u);
    EXPECT_NE(e.cause().find("unit 1 comes twice"), std::string::npos) << e.cause();
  }
}

}  // namespace
}  // namespace lexdraft
