// Block references, layers and colours as the scene resolves them, against hand-worked points.
#include <gtest/gtest.h>

#include "preview/fonts.h"
#include "preview/model/drawing_loader.h"
#include "preview/scene.h"
#include "preview_test_support.h"

namespace lexdraft::preview {
namespace {

using testing::Groups;
using testing::TempFolder;

// A drawing with the blocks (each: name, base x, base y, entities) and model space entities.
std::string drawingWith(const std::vector<std::tuple<std::string, double, double, Groups>>& blocks,
                        const Groups& entities, const Groups& layers = {}) {
  // The layers come as raw groups, each starting with its own {0, "LAYER"}. Without any, the table
  // is written empty.
  Groups g = {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}};
  g.insert(g.end(), layers.begin(), layers.end());
  g.insert(g.end(), {{0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}});
  for (const auto& [name, x, y, content] : blocks) {
    // Groups 10 and 20 of a BLOCK are its base point, the point that lands on the insertion point
    // of a reference.
    g.insert(g.end(), {{0, "BLOCK"}, {2, name}, {10, std::to_string(x)}, {20, std::to_string(y)}});
    g.insert(g.end(), content.begin(), content.end());
    g.push_back({0, "ENDBLK"});
  }
  g.insert(g.end(), {{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
  g.insert(g.end(), entities.begin(), entities.end());
  g.insert(g.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  return testing::drawingText(g);
}

// Colour 256 means by layer and 0 by block, so a point takes its layer's colour unless a test says
// otherwise.
Groups point(double x, double y, const std::string& layer = "0", int colour = 256) {
  return {{0, "POINT"},
          {8, layer},
          {62, std::to_string(colour)},
          {10, std::to_string(x)},
          {20, std::to_string(y)}};
}

// The extra groups come last. A second group 8 among them overrides the layer "0" written here,
// which the layer test relies on.
Groups insert(const std::string& block, double x, double y, const Groups& more = {}) {
  Groups g = {
      {0, "INSERT"}, {8, "0"}, {2, block}, {10, std::to_string(x)}, {20, std::to_string(y)}};
  g.insert(g.end(), more.begin(), more.end());
  return g;
}

struct Built {
  Drawing drawing;
  Scene scene;
};

// The folder, the fonts and the layouter end with this function; only the drawing and the scene
// are handed back.
Built build(const std::string& text) {
  TempFolder folder;
  Built b{testing::loadText(folder, text), {}};
  FontChooser fonts;
  TextLayouter layouter(b.drawing, fonts);
  b.scene = buildScene(b.drawing, layouter);
  return b;
}

// Copies the points in the order of the scene's items, so the result outlives the scene and tests
// may go by index.
std::vector<ScenePoint> pointsOf(const Scene& scene) {
  std::vector<ScenePoint> out;
  for (const SceneItem& item : scene.items) {
    if (const auto* p = std::get_if<ScenePoint>(&item)) out.push_back(*p);
  }
  return out;
}

struct InsertCase {
  const char* name;
  Groups insertGroups;         // added to INSERT B at (10, 20)
  std::vector<Vec2> expected;  // where the block's point (2, 1) lands, base point (1, 1)
};

// The offset from the base point is (1, 0), so a y scale has no effect on it. Mirrored and
// rotated: 1 x -2 is -2, half a turn makes it 2, and 10 + 2 gives 12. The downward extrusion
// negates x after the insertion point is added, so 11 becomes -11.
TEST(SceneInserts, TransformedInsertionPoints) {
  // The block's point is 1 unit right of the base point.
  const InsertCase cases[] = {
      {"plain", {}, {{11, 20}}},
      {"scaled", {{41, "3"}, {42, "2"}}, {{13, 20}}},
      {"rotated a quarter turn", {{50, "90"}}, {{10, 21}}},
      {"mirrored in x", {{41, "-1"}}, {{9, 20}}},
      {"mirrored and rotated", {{41, "-2"}, {50, "180"}}, {{12, 20}}},
      {"extrusion downward mirrors the whole reference",
       {{210, "0"}, {220, "0"}, {230, "-1"}},
       {{-11, 20}}},
      // Columns 5 apart and rows 7 apart, in the reference's rotated frame.
      {"array of 2 columns and 2 rows",
       {{70, "2"}, {71, "2"}, {44, "5"}, {45, "7"}},
       {{11, 20}, {16, 20}, {11, 27}, {16, 27}}},
      {"rotated array", {{70, "2"}, {44, "5"}, {50, "90"}}, {{10, 21}, {10, 26}}},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.name);
    Built b = build(drawingWith({{"B", 1, 1, point(2, 1)}}, insert("B", 10, 20, c.insertGroups)));
    auto points = pointsOf(b.scene);
    // With the counts equal, looking up each expected point is enough, and the order in which an
    // array is expanded stays open. The small tolerance is for rotations, whose sines and cosines
    // are not exact.
    ASSERT_EQ(points.size(), c.expected.size());
    for (Vec2 expected : c.expected) {
      EXPECT_TRUE(std::any_of(points.begin(), points.end(),
                              [&](const ScenePoint& p) { return length(p.at - expected) < 1e-9; }))
          << expected.x << "," << expected.y;
    }
  }
}

TEST(SceneInserts, NestedReferencesCompose) {
  // Inner: a point at (1, 0). Outer: inner at (5, 0) turned a quarter, base (0, 0).
  // Model: outer at (100, 0), scaled 2.  (1,0) -> inner turned (0,1) -> +(5,0) -> (5,1) -> x2 ->
  // (10, 2) -> +(100, 0).
  Built b = build(drawingWith(
      {{"Inner", 0, 0, point(1, 0)}, {"Outer", 0, 0, insert("Inner", 5, 0, {{50, "90"}})}},
      insert("Outer", 100, 0, {{41, "2"}, {42, "2"}})));
  auto points = pointsOf(b.scene);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_NEAR(points[0].at.x, 110, 1e-9);
  EXPECT_NEAR(points[0].at.y, 2, 1e-9);
}

// The block holds a point and a reference to itself one unit to the right, so expanding it without
// a limit would never end. The bounds leave the exact depth open: more than one point, fewer than
// a hundred.
TEST(SceneInserts, SelfReferenceStopsAndMissingBlocksDrawNothing) {
  Groups loop = point(0, 0);
  Groups again = insert("Loop", 1, 0);
  loop.insert(loop.end(), again.begin(), again.end());
  Built b = build(drawingWith({{"Loop", 0, 0, loop}}, insert("Loop", 0, 0)));
  EXPECT_GT(pointsOf(b.scene).size(), 1u);
  EXPECT_LT(pointsOf(b.scene).size(), 100u);
  // A reference to a block that is not defined is passed over without an exception and adds no
  // item.
  EXPECT_TRUE(build(drawingWith({}, insert("Nowhere", 0, 0))).scene.items.empty());
}

TEST(SceneLayers, LayerZeroAndByBlockTakeTheReferences) {
  // A negative colour number turns a layer off, here -3, and bit 1 of group 70 freezes it.
  Groups layers = {{0, "LAYER"},  {2, "Red"},   {62, "1"},  {0, "LAYER"}, {2, "Blue"},
                   {62, "5"},     {0, "LAYER"}, {2, "Off"}, {62, "-3"},   {0, "LAYER"},
                   {2, "Frozen"}, {62, "2"},    {70, "1"}};
  Groups content = point(0, 0, "0");        // layer 0: the reference's layer
  Groups byBlock = point(1, 0, "Blue", 0);  // by block: the reference's colour
  Groups own = point(2, 0, "Blue");         // its own layer's colour
  content.insert(content.end(), byBlock.begin(), byBlock.end());
  content.insert(content.end(), own.begin(), own.end());
  Groups entities = insert("B", 0, 0, {{8, "Red"}});
  // Each reference has its own height, 0, 10 or 20, so a point's y tells which reference it came
  // from.
  Groups onOff = insert("B", 0, 10, {{8, "Off"}});
  Groups onFrozen = insert("B", 0, 20, {{8, "Frozen"}});
  Groups hidden = point(5, 5, "Off");
  // The order of appending fixes the indices checked below: 0 to 2 come from the reference on Red,
  // 3 and 4 from the one on Off. The point placed directly on Off adds nothing.
  for (const Groups* more : {&onOff, &onFrozen, &hidden}) {
    entities.insert(entities.end(), more->begin(), more->end());
  }
  Built b = build(drawingWith({{"B", 0, 0, content}}, entities, layers));
  auto points = pointsOf(b.scene);
  // On layer Red: all three. On the layer that is off: the two on their own layer. Frozen: none.
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(points[0].rgb, 0xFF0000u);  // layer 0 -> Red
  // The point itself lies on Blue, so red can only have come from the reference.
  EXPECT_EQ(points[1].rgb, 0xFF0000u);  // by block -> the reference, on Red
  EXPECT_EQ(points[2].rgb, 0x0000FFu);
  // The by-block point of the second reference. Its own layer, Blue, is on, so the reference's
  // layer being off hides only the point on layer 0. A frozen layer hides the whole reference
  // instead.
  EXPECT_EQ(points[3].at.y, 10);
  EXPECT_EQ(points[4].rgb, 0x0000FFu);
}

TEST(SceneShapes, SolidCornerOrderAndHatchFill) {
  // The third corner is (0, 3) and the fourth (4, 3). Joined in the order of the file, the outline
  // would cross itself.
  Groups solid = {{0, "SOLID"}, {8, "0"},  {10, "0"}, {20, "0"}, {11, "4"},
                  {21, "0"},    {12, "0"}, {22, "3"}, {13, "4"}, {23, "3"}};
  Built b = build(testing::entitiesDrawing(solid));
  ASSERT_EQ(b.scene.items.size(), 1u);
  const auto& fill = std::get<SceneFill>(b.scene.items[0]);
  ASSERT_EQ(fill.rings.size(), 1u);
  // 1, 2, 4, 3 around the outline: a rectangle, not a bow tie.
  const std::vector<Vec2> expected = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(fill.rings[0][i].x, expected[i].x);
    EXPECT_DOUBLE_EQ(fill.rings[0][i].y, expected[i].y);
  }
  // The extents have to take in the filled area too, as the page is fitted to them.
  EXPECT_DOUBLE_EQ(b.scene.extents.maxX, 4);
  EXPECT_DOUBLE_EQ(b.scene.extents.maxY, 3);
}

TEST(SceneShapes, ColourSevenIsBlackOnWhiteAndTrueColoursStay) {
  Groups g = point(0, 0, "0", 7);
  // 1193046 is 0x12 x 65536 + 0x34 x 256 + 0x56, with red in the highest byte. No group 62 is
  // given, so the colour comes from group 420 alone.
  Groups rgb = {{0, "POINT"}, {8, "0"}, {420, "1193046"}, {10, "1"}, {20, "1"}};  // 0x123456
  Groups yellow = point(2, 2, "0", 2);
  g.insert(g.end(), rgb.begin(), rgb.end());
  g.insert(g.end(), yellow.begin(), yellow.end());
  // The built scene is a temporary that ends with this statement; the points are copies and
  // remain.
  auto points = pointsOf(build(testing::entitiesDrawing(g)).scene);
  ASSERT_EQ(points.size(), 3u);
  // Only colour 7 is adapted to the white page; yellow, hard to see on white, keeps its own value.
  EXPECT_EQ(points[0].rgb, 0x000000u);
  EXPECT_EQ(points[1].rgb, 0x123456u);
  EXPECT_EQ(points[2].rgb, 0xFFFF00u);
}

}  // namespace
}  // namespace lexdraft::preview
