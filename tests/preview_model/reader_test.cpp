// The drawing reader: what it takes from each section, how it decodes text, and what it survives.
#include <gtest/gtest.h>

#include "preview/model/drawing_loader.h"
#include "preview/model/mtext_format.h"
#include "preview_test_support.h"

namespace lexdraft::preview {
namespace {

using testing::entitiesDrawing;
using testing::Groups;
using testing::TempFolder;
using testing::u16;
using testing::utf8;

// The pointers lead into the given vector, so the drawing must outlive them. Entities of other
// shapes are skipped and file order is kept.
template <class Shape>
std::vector<const Shape*> shapesOf(const std::vector<Entity>& entities) {
  std::vector<const Shape*> out;
  for (const Entity& e : entities) {
    if (const auto* s = std::get_if<Shape>(&e.shape)) out.push_back(s);
  }
  return out;
}

// Group 0 has to come first because it starts the entity. An empty handle leaves group 5 out
// altogether instead of writing an empty one.
Groups text(const std::string& value, const std::string& handle = "") {
  Groups g = {{0, "TEXT"}};
  if (!handle.empty()) g.push_back({5, handle});
  g.insert(g.end(), {{8, "0"}, {10, "1"}, {20, "2"}, {40, "2.5"}, {1, value}});
  return g;
}

// Each part must begin with its own group 0, otherwise its groups would count as part of the
// entity before it.
Groups join(std::initializer_list<Groups> parts) {
  Groups out;
  for (const Groups& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(Reader, TextDecodingFollowsTheVersionAndResolvesEscapes) {
  TempFolder folder;
  // The same bytes: UTF-8 above AC1018, the ANSI code page up to it.
  const std::string bytes =
      "Pl\xC3\xA9"
      "an \\U+4E2D";
  // C3 A9 is the single letter U+00E9 in UTF-8 but the two characters U+00C3 and U+00A9 in
  // windows-1252, so the two results differ just there. The \U+4E2D escape is plain ASCII in the
  // file and resolves the same way under both versions. The literal is split after \xA9 because
  // the hex escape would otherwise swallow the "a" of "an".
  Drawing newer = testing::loadText(folder, entitiesDrawing(text(bytes), "AC1021"));
  Drawing older = testing::loadText(folder, entitiesDrawing(text(bytes), "AC1018"), "old.dxf");
  ASSERT_EQ(newer.modelSpace.size(), 1u);
  ASSERT_EQ(older.modelSpace.size(), 1u);
  EXPECT_EQ(utf8(std::get<TextEntity>(newer.modelSpace[0].shape).value), "Pl\u00E9an \u4E2D");
  EXPECT_EQ(utf8(std::get<TextEntity>(older.modelSpace[0].shape).value), "Pl\u00C3\u00A9an \u4E2D");
  EXPECT_EQ(newer.header.version, 1021);
  EXPECT_EQ(older.header.version, 1018);
}

TEST(Reader, TextIsReadWithTheCodePageTheDrawingNames) {
  // A layer name and a text in windows-1251 bytes; windows-1252 reads them as Latin letters.
  const std::string layer = "\xCF\xEB\xE0\xED", value = "\xC4\xEE\xEC";
  // The value bytes C4 EE EC in both code pages. As UTF-8 each of them starts a sequence that is
  // never completed, hence the three U+FFFD in the last row of the table.
  const std::string cyrillic = "\u0414\u043E\u043C", latin = "\u00C4\u00EE\u00EC";
  struct Case {
    const char* name;
    std::optional<std::string> named;  // $DWGCODEPAGE
    std::optional<std::string> given;  // LoadOptions::codePage
    std::string acadver, shown, decodedWith;
  };
  // The rows fix the order of precedence. Up to AC1018 a page given by the caller beats the one
  // the header names, a recognised name beats the default, and windows-1252 is the fallback. Above
  // AC1018 the text is UTF-8 even though the header names ANSI_1251.
  const Case cases[] = {
      {"named", "ANSI_1251", {}, "AC1015", cyrillic, "windows-1251"},
      {"named in another spelling", " cp1251 ", {}, "AC1009", cyrillic, "windows-1251"},
      {"ASCII names none", "ASCII", {}, "AC1015", latin, "windows-1252"},
      {"a name not known", "ANSI_9999", {}, "AC1015", latin, "windows-1252"},
      {"no name", {}, {}, "AC1015", latin, "windows-1252"},
      {"given overrides named", "ANSI_1251", "windows-1252", "AC1015", latin, "windows-1252"},
      {"given where none is named", {}, "windows-1251", "AC1015", cyrillic, "windows-1251"},
      {"UTF-8 above AC1018", "ANSI_1251", {}, "AC1021", "\uFFFD\uFFFD\uFFFD", "UTF-8"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Groups g = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, c.acadver}};
    // Without a name the variable is left out entirely, which is a different input from a name the
    // reader doesn't know.
    if (c.named) g.insert(g.end(), {{9, "$DWGCODEPAGE"}, {3, *c.named}});
    g.insert(g.end(), {{0, "ENDSEC"},
                       {0, "SECTION"},
                       {2, "ENTITIES"},
                       {0, "TEXT"},
                       {8, layer},
                       {40, "1"},
                       {1, value},
                       {0, "ENDSEC"},
                       {0, "EOF"}});
    // Each row overwrites the same file, and the last one stays behind for the check after the
    // loop.
    std::string path = folder.file("named.dxf");
    testing::writeBytes(path, testing::drawingText(g));
    LoadOptions options;
    options.codePage = c.given;
    Drawing d = loadDrawing(path, options);
    ASSERT_EQ(d.modelSpace.size(), 1u);
    EXPECT_EQ(utf8(std::get<TextEntity>(d.modelSpace[0].shape).value), c.shown);
    // Layer names must go through the same code page as texts. The expected value below knows the
    // two code page readings alone, so the UTF-8 row is left out.
    if (c.acadver != "AC1021") {
      EXPECT_EQ(utf8(d.modelSpace[0].common.layer),
                c.shown == cyrillic ? "\u041F\u043B\u0430\u043D" : "\u00CF\u00EB\u00E0\u00ED");
    }
    // decodedWith reports the page actually used under its normal name, not the header's spelling:
    // " cp1251 " comes back as windows-1251.
    EXPECT_EQ(d.header.decodedWith, c.decodedWith);
  }
  LoadOptions unknown;
  unknown.codePage = "no-such-code-page";
  // The file exists from the loop, so the exception comes from the unknown page and not from a
  // missing file. A wrong name from the caller is an error, whereas a wrong name in the drawing
  // falls back to windows-1252.
  EXPECT_THROW(loadDrawing(folder.file("named.dxf"), unknown), std::exception);
}

TEST(Reader, MultiByteEscapesShowTheirCharacters) {
  TempFolder folder;
  // "\M+19286": windows-932 bytes 92 86; "\M+5B0A1": windows-936 bytes B0 A1. An escape whose
  // bytes are no character stays as written.
  Groups multiline = {
      {0, "MTEXT"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, "{\\M+19286}\\M+5B0A1\\M+1FFFF"}};
  Groups g = join({text("a\\M+19286b \\M+1FFFF"), multiline});
  // The digit after \M+ selects the code page and the four hex digits after it are the two bytes:
  // 1 and 9286 give U+4E2D, 5 and B0A1 give U+554A.
  Drawing d = testing::loadText(folder, entitiesDrawing(g, "AC1015"));
  ASSERT_EQ(d.modelSpace.size(), 2u);
  EXPECT_EQ(utf8(std::get<TextEntity>(d.modelSpace[0].shape).value), "a\u4E2Db \\M+1FFFF");
  const auto& mtext = std::get<MTextEntity>(d.modelSpace[1].shape);
  // The multi-line text is compared after parseMText, since its value may carry format codes; the
  // braces around the first escape are gone from the plain text.
  EXPECT_EQ(utf8(parseMText(mtext.value, 1).plainText()), "\u4E2D\u554A\\M+1FFFF");
}

TEST(Reader, MTextChunksJoinBeforeDecodingAndKeepTheirCodes) {
  TempFolder folder;
  // A UTF-8 character split across two chunks still decodes.
  Groups mtext = {{0, "MTEXT"}, {10, "0"},       {20, "0"}, {40, "1"},
                  {3, "a\xC3"}, {1, "\xA9\\Pb"}, {71, "5"}};
  // Group 3 ends in C3 and group 1 starts with A9. Decoding each chunk by itself would leave two
  // broken characters, so the bytes must be joined first. AC1027 makes the text UTF-8.
  Drawing d = testing::loadText(folder, entitiesDrawing(mtext, "AC1027"));
  auto texts = shapesOf<MTextEntity>(d.modelSpace);
  ASSERT_EQ(texts.size(), 1u);
  // \P stays in the value as written, because paragraphs are split later, when the text is parsed.
  EXPECT_EQ(utf8(texts[0]->value), "a\u00E9\\Pb");
  EXPECT_EQ(texts[0]->attachment, 5);
}

TEST(Reader, HeaderTablesAndBlocks) {
  TempFolder folder;
  Groups g = {
      {0, "SECTION"},      {2, "HEADER"},       {9, "$ACADVER"}, {1, "AC1015"},
      {9, "$DWGCODEPAGE"}, {3, "ANSI_1252"},    {9, "$INSBASE"}, {10, "1"},
      {20, "2"},           {30, "0"},           {9, "$EXTMIN"},  {10, "-5"},
      {20, "-6"},          {9, "$EXTMAX"},      {10, "50"},      {20, "60"},
      {0, "ENDSEC"},       {0, "SECTION"},      {2, "TABLES"},   {0, "TABLE"},
      {2, "LAYER"},        {0, "LAYER"},        {2, "Walls"},    {70, "0"},
      {62, "-3"},          {0, "LAYER"},        {2, "Hidden"},   {70, "1"},
      {62, "5"},           {420, "255"},        {0, "ENDTAB"},   {0, "TABLE"},
      {2, "STYLE"},        {0, "STYLE"},        {2, "Title"},    {3, "arial.ttf"},
      {41, "0.8"},         {50, "15"},          {1001, "ACAD"},  {1000, "Arial Narrow"},
      {0, "ENDTAB"},       {0, "ENDSEC"},       {0, "SECTION"},  {2, "BLOCKS"},
      {0, "BLOCK"},        {2, "Door"},         {70, "0"},       {10, "5"},
      {20, "6"},           {0, "LINE"},         {8, "0"},        {10, "0"},
      {20, "0"},           {11, "1"},           {21, "1"},       {0, "ENDBLK"},
      {0, "BLOCK"},        {2, "*Paper_Space"}, {0, "LINE"},     {0, "ENDBLK"},
      {0, "ENDSEC"},       {0, "EOF"},
  };
  Drawing d = testing::loadText(folder, testing::drawingText(g));
  EXPECT_EQ(utf8(d.header.acadver), "AC1015");
  EXPECT_EQ(utf8(d.header.codePage), "ANSI_1252");
  EXPECT_DOUBLE_EQ(d.header.insertionBase.y, 2);
  ASSERT_TRUE(d.header.extentsMax.has_value());
  EXPECT_DOUBLE_EQ(d.header.extentsMax->y, 60);

  const Layer* walls = findLayer(d, u"WALLS");  // names are not case-sensitive
  ASSERT_NE(walls, nullptr);
  // Group 62 carries two facts: the sign says whether the layer is off, the absolute value is the
  // colour. So -3 reads as off with index 3.
  EXPECT_TRUE(walls->off);
  EXPECT_FALSE(walls->frozen);
  EXPECT_EQ(walls->colour.index, 3);
  const Layer* hidden = findLayer(d, u"hidden");
  ASSERT_NE(hidden, nullptr);
  // Bit 1 of group 70 means frozen. Group 420 holds a true colour as one number, and 255 is
  // 0x0000FF, pure blue.
  EXPECT_TRUE(hidden->frozen);
  EXPECT_EQ(hidden->colour.rgb, 255u);

  const TextStyle* title = findStyle(d, u"title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(utf8(title->fontFile), "arial.ttf");
  // The family comes from the style's extended data, the 1000 string after the application name
  // ACAD, and is kept apart from the font file in group 3.
  EXPECT_EQ(utf8(title->fontFamily), "Arial Narrow");
  EXPECT_DOUBLE_EQ(title->widthFactor, 0.8);
  EXPECT_DOUBLE_EQ(title->obliqueDegrees, 15);

  const Block* door = findBlock(d, u"door");
  ASSERT_NE(door, nullptr);
  EXPECT_DOUBLE_EQ(door->base.x, 5);
  EXPECT_EQ(door->entities.size(), 1u);
  // The paper space block holds a LINE as well, yet the whole block is dropped, so a lookup by its
  // name finds nothing.
  EXPECT_EQ(findBlock(d, u"*Paper_Space"), nullptr);
}

TEST(Reader, PaperSpaceEntitiesAreLeftOut) {
  TempFolder folder;
  Groups g = {
      {0, "SECTION"},
      {2, "TABLES"},
      {0, "TABLE"},
      {2, "BLOCK_RECORD"},
      {0, "BLOCK_RECORD"},
      {5, "1F"},
      {2, "*Model_Space"},
      {0, "BLOCK_RECORD"},
      {5, "1B"},
      {2, "*Paper_Space"},
      {0, "ENDTAB"},
      {0, "ENDSEC"},
      {0, "SECTION"},
      {2, "ENTITIES"},
      {0, "LINE"},
      {5, "A1"},
      {330, "1F"},
      {8, "0"},
      {10, "0"},
      {20, "0"},
      {11, "1"},
      {21, "0"},
      {0, "LINE"},
      {5, "A2"},
      {67, "1"},
      {8, "0"},
      {10, "0"},
      {20, "0"},
      {11, "1"},
      {21, "0"},
      // Owned by the paper space block record, without group 67.
      {0, "LINE"},
      {5, "A3"},
      {102, "{ACAD_REACTORS"},
      {330, "1F"},
      {102, "}"},
      {330, "1B"},
      {8, "0"},
      {10, "0"},
      {20, "0"},
      {11, "1"},
      {21, "0"},
      {0, "ENDSEC"},
      {0, "EOF"},
  };
  // A1 is owned by 1F, the model space record, and stays. A2 is marked by group 67. A3 has just
  // its owner to tell: the 330 inside the {ACAD_REACTORS braces names a reactor, the later 330
  // names 1B, paper space. Taking the first 330 as the owner would wrongly keep A3.
  Drawing d = testing::loadText(folder, testing::drawingText(g));
  ASSERT_EQ(d.modelSpace.size(), 1u);
  EXPECT_EQ(utf8(d.modelSpace[0].common.handle), "A1");
}

TEST(Reader, SequencesJoinPolylinesAndAttributes) {
  TempFolder folder;
  Groups g = {
      {0, "POLYLINE"}, {8, "0"},      {66, "1"},     {70, "1"}, {0, "VERTEX"}, {10, "0"},
      {20, "0"},       {42, "1"},     {0, "VERTEX"}, {10, "2"}, {20, "0"},     {0, "VERTEX"},
      {10, "9"},       {20, "9"},     {70, "16"},  // a frame control point: not on the line
      {0, "SEQEND"},   {0, "INSERT"}, {2, "B"},      {66, "1"}, {10, "3"},     {20, "4"},
      {0, "ATTRIB"},   {1, "first"},  {2, "TAG"},    {10, "3"}, {20, "4"},     {40, "1"},
      {74, "3"},       {0, "ATTRIB"}, {1, "hidden"}, {70, "1"}, {0, "SEQEND"}, {0, "LINE"},
      {10, "0"},       {20, "0"},     {11, "1"},     {21, "1"},
  };
  Drawing d = testing::loadText(folder, entitiesDrawing(g));
  // Polyline, insert and line. Vertices and attributes are folded into their parents, and the LINE
  // shows that SEQEND ends the sequence and doesn't swallow what follows.
  ASSERT_EQ(d.modelSpace.size(), 3u);
  const auto& polyline = std::get<PolylineEntity>(d.modelSpace[0].shape);
  ASSERT_EQ(polyline.vertices.size(), 2u);
  EXPECT_TRUE(polyline.closed);
  EXPECT_DOUBLE_EQ(polyline.vertices[0].bulge, 1);
  const auto& insert = std::get<InsertEntity>(d.modelSpace[1].shape);
  ASSERT_EQ(insert.attributes.size(), 1u);  // the invisible one is left out
  const auto& attribute = std::get<TextEntity>(insert.attributes[0].shape);
  EXPECT_EQ(utf8(attribute.value), "first");
  // A TEXT keeps its vertical alignment in group 73, an ATTRIB in group 74, so the reader has to
  // tell the two apart though both become a TextEntity.
  EXPECT_EQ(attribute.vertical, 3);  // group 74 for attributes
  EXPECT_TRUE(std::holds_alternative<LineEntity>(d.modelSpace[2].shape));
  // Texts are numbered in file order, attributes included.
  EXPECT_EQ(d.textCount, 1u);
}

TEST(Reader, SurvivesGarbageAndKeepsWhatIsWhole) {
  TempFolder folder;
  // Each input holds exactly one whole LINE ending at (3, 4), whatever surrounds it. In the first,
  // "not a code" has to be skipped as a single line: dropping it together with the next line as a
  // pair would shift codes and values against each other and lose the LINE. In the third, the
  // start point is unusable, so the checks look at the end point alone, and storage sized from the
  // count 1e12 would fail.
  const std::string cases[] = {
      // Non-numeric code lines, a missing value line, odd numbers of lines.
      "  0\nSECTION\n  2\nENTITIES\nnot a code\n  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n"
      "  0\nENDSEC\n  0\nEOF",
      "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n  0\n",
      // Non-numeric values, out-of-range codes, huge counts.
      "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nabc\n99999\nx\n 20\n1e999\n 11\n3\n 21\n4\n"
      "  0\nHATCH\n 91\n1e12\n 92\n2\n 93\n-5\n  0\nENDSEC\n",
      // Truncated in the middle of an entity, in the middle of a line.
      "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n  0\nLWPOLY",
  };
  for (const std::string& text : cases) {
    Drawing d = testing::loadText(folder, text);
    auto lines = shapesOf<LineEntity>(d.modelSpace);
    ASSERT_EQ(lines.size(), 1u) << text;
    EXPECT_DOUBLE_EQ(lines[0]->end.x, 3);
    EXPECT_DOUBLE_EQ(lines[0]->end.y, 4);
  }
  // Nothing to read at all.
  for (const std::string& text : {std::string(), std::string("\n\n\n"), std::string(1000, '\0')}) {
    // Empty input, blank lines and zero bytes give an empty drawing, not an exception. The last
    // string is built from a count because a literal would end at its first zero.
    EXPECT_TRUE(testing::loadText(folder, text).modelSpace.empty());
  }
}

TEST(Reader, UnknownEntitiesAreSkippedWithTheirGroups) {
  TempFolder folder;
  Groups g = join({{{0, "WIPEOUT"}, {10, "5"}, {1, "not a text"}},
                   {{0, "3DSOLID"}, {1, "ACIS data"}, {3, "more"}},
                   text("kept")});
  // The skipped entities use groups 10, 1 and 3, which also mean something to texts. Only "kept"
  // coming out shows that none of them leak into the next entity.
  Drawing d = testing::loadText(folder, entitiesDrawing(g));
  ASSERT_EQ(d.modelSpace.size(), 1u);
  EXPECT_EQ(utf8(std::get<TextEntity>(d.modelSpace[0].shape).value), "kept");
}

TEST(Reader, EmbeddedObjectGroupsDoNotOverwriteTheText) {
  TempFolder folder;
  Groups g = {{0, "MTEXT"}, {10, "1"},  {20, "2"},
              {40, "3"},    {1, "x"},   {101, "Embedded Object"},
              {10, "99"},   {40, "99"}, {1, "not mine"}};
  // The groups after 101 reuse codes 10, 40 and 1. If later values simply replaced earlier ones,
  // the insertion and height would become 99 and the text "not mine".
  Drawing d = testing::loadText(folder, entitiesDrawing(g));
  const auto& m = std::get<MTextEntity>(d.modelSpace.at(0).shape);
  EXPECT_DOUBLE_EQ(m.insertion.x, 1);
  EXPECT_DOUBLE_EQ(m.height, 3);
  EXPECT_EQ(utf8(m.value), "x");
}

TEST(Reader, HatchBoundariesOfEveryEdgeType) {
  TempFolder folder;
  Groups g = {
      {0, "HATCH"},
      {8, "0"},
      {10, "0"},
      {20, "0"},
      {30, "0"},
      {2, "SOLID"},
      {70, "1"},
      {71, "0"},
      {91, "2"},
      // A polyline path: a square 10 wide.
      {92, "2"},
      {72, "0"},
      {73, "1"},
      {93, "4"},
      {10, "0"},
      {20, "0"},
      {10, "10"},
      {20, "0"},
      {10, "10"},
      {20, "10"},
      {10, "0"},
      {20, "10"},
      {97, "0"},
      // An edge path: a line and a half circle, radius 1 about (5, 5).
      {92, "1"},
      {93, "2"},
      {72, "1"},
      {10, "4"},
      {20, "5"},
      {11, "6"},
      {21, "5"},
      {72, "2"},
      {10, "5"},
      {20, "5"},
      {40, "1"},
      {50, "0"},
      {51, "180"},
      {73, "1"},
      {97, "0"},
      {75, "0"},
      {76, "1"},
      {98, "1"},
      {10, "77"},
      {20, "77"},
  };
  // Codes change meaning with their place in a hatch: 10 is the elevation point, a vertex, a line
  // start, an arc centre or a seed, 93 counts vertices in a polyline path but edges in an edge
  // path, and 72 is a bulge flag in one and an edge type in the other. The reader can tell them
  // apart only by following the counts in order.
  Drawing d = testing::loadText(folder, entitiesDrawing(g));
  const auto& hatch = std::get<HatchEntity>(d.modelSpace.at(0).shape);
  EXPECT_TRUE(hatch.solid);
  ASSERT_EQ(hatch.loops.size(), 2u);
  EXPECT_EQ(hatch.loops[0].size(), 5u);  // closed: back to the start
  // The line runs from (4, 5) to (6, 5) and the arc returns counter-clockwise from 0 to 180
  // degrees over (5, 6). Read clockwise it would dip to y = 4 and break the lower bound.
  for (Vec2 p : hatch.loops[1]) {
    EXPECT_LE(p.y, 6 + 1e-9);
    EXPECT_GE(p.y, 5 - 1e-9);
    // Points at y = 5 may lie on the straight edge, inside the circle, so the radius is checked
    // above it only.
    if (p.y > 5 + 1e-9) {
      EXPECT_NEAR(length(p - Vec2{5, 5}), 1, 1e-9);
    }
    EXPECT_LT(p.x, 77);  // the seed point is not part of a boundary
  }
}

TEST(Reader, MissingFileIsAnError) {
  // A file that can't be opened throws, unlike one with unreadable contents, which loads as an
  // empty drawing. Callers can thus tell the two apart.
  EXPECT_THROW(loadDrawing("/nonexistent/folder/drawing.dxf"), std::exception);
}

}  // namespace
}  // namespace lexdraft::preview
