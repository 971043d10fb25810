// Where single-line texts go for each alignment, and the anchors of multi-line texts, worked by
// hand for a text 5 heights wide with descenders a quarter of the height deep.
#include <gtest/gtest.h>

#include "preview/model/text_placement.h"

namespace lexdraft::preview {
namespace {

struct AlignmentCase {
  const char* name;
  int horizontal, vertical;
  double rotation;
  // Expected box corners: baseline start, baseline end, top end.
  Vec2 start, end, topEnd;
};

TEST(TextPlacement, EveryAlignmentPutsTheBoxWhereItsPointSays) {
  const TextMetrics metrics{5, 0.25};
  // First point (10, 20), second point (30, 20), height 2: the text is 10 wide.
  const AlignmentCase cases[] = {
      {"left baseline (second point ignored)", 0, 0, 0, {10, 20}, {20, 20}, {20, 22}},
      {"center", 1, 0, 0, {25, 20}, {35, 20}, {35, 22}},
      {"right", 2, 0, 0, {20, 20}, {30, 20}, {30, 22}},
      {"middle", 4, 0, 0, {25, 19}, {35, 19}, {35, 21}},
      {"left bottom: descenders on the point", 0, 1, 0, {30, 20.5}, {40, 20.5}, {40, 22.5}},
      {"left middle", 0, 2, 0, {30, 19}, {40, 19}, {40, 21}},
      {"left top", 0, 3, 0, {30, 18}, {40, 18}, {40, 20}},
      {"right top", 2, 3, 0, {20, 18}, {30, 18}, {30, 20}},
      {"center middle", 1, 2, 0, {25, 19}, {35, 19}, {35, 21}},
      {"aligned: height scaled to fit between the points", 3, 0, 0, {10, 20}, {30, 20}, {30, 24}},
      {"fit: width stretched, height kept", 5, 0, 0, {10, 20}, {30, 20}, {30, 22}},
      {"aligned ignores the vertical alignment and the rotation",
       3,
       3,
       45,
       {10, 20},
       {30, 20},
       {30, 24}},
      // Rotated a quarter turn about the alignment point (30, 20): right alignment runs down.
      {"right rotated 90", 2, 0, 90, {30, 10}, {30, 20}, {28, 20}},
  };
  for (const AlignmentCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextPlacementInput in;
    in.first = {10, 20};
    in.second = {30, 20};
    in.hasSecond = true;
    in.height = 2;
    in.horizontal = c.horizontal;
    in.vertical = c.vertical;
    in.rotationDegrees = c.rotation;
    auto box = textBox(placeText(in, metrics), metrics);
    for (auto [actual, expected] :
         {std::pair{box[0], c.start}, std::pair{box[1], c.end}, std::pair{box[2], c.topEnd}}) {
      EXPECT_NEAR(actual.x, expected.x, 1e-9);
      EXPECT_NEAR(actual.y, expected.y, 1e-9);
    }
  }
}

TEST(TextPlacement, WidthFactorObliqueAndMirrors) {
  const TextMetrics metrics{4, 0.2};
  TextPlacementInput in;
  in.first = {0, 0};
  in.height = 1;
  in.widthFactor = 0.5;
  auto box = textBox(placeText(in, metrics), metrics);
  EXPECT_NEAR(box[1].x, 2, 1e-12);  // 4 wide at height 1, half as wide

  in.widthFactor = 1;
  in.obliqueDegrees = 45;  // the top slides right by the height
  box = textBox(placeText(in, metrics), metrics);
  EXPECT_NEAR(box[3].x, 1, 1e-12);
  EXPECT_NEAR(box[3].y, 1, 1e-12);

  in.obliqueDegrees = 0;
  in.backward = true;  // runs to the left of its point
  box = textBox(placeText(in, metrics), metrics);
  EXPECT_NEAR(box[1].x, -4, 1e-12);
  in.backward = false;
  in.upsideDown = true;  // hangs below its baseline
  box = textBox(placeText(in, metrics), metrics);
  EXPECT_NEAR(box[3].y, -1, 1e-12);
}

TEST(TextPlacement, AlignedWithoutASecondPointOrWidthStaysAtTheFirstPoint) {
  TextPlacementInput in;
  in.first = {1, 1};
  in.horizontal = 5;
  in.height = 3;
  TextPlacement p = placeText(in, {2, 0});  // no second point: nothing to fit between
  EXPECT_DOUBLE_EQ(p.height, 3);
  in.hasSecond = true;
  in.second = {1, 1};  // the same point: no direction
  p = placeText(in, {2, 0});
  EXPECT_DOUBLE_EQ(p.widthFactor, 1);
  p = placeText(in, {0, 0});  // an empty text
  EXPECT_DOUBLE_EQ(p.widthFactor, 1);
}

TEST(MTextAttachment, AnchorsOnTheFrame) {
  // A frame 10 wide and 4 high, y downward from its top left corner.
  const std::pair<int, Vec2> cases[] = {{1, {0, 0}},  {2, {5, 0}},  {3, {10, 0}}, {4, {0, 2}},
                                        {5, {5, 2}},  {6, {10, 2}}, {7, {0, 4}},  {8, {5, 4}},
                                        {9, {10, 4}}, {0, {0, 0}},  {42, {0, 0}}};
  for (auto [attachment, anchor] : cases) {
    Vec2 a = attachmentAnchor(attachment, 10, 4);
    EXPECT_DOUBLE_EQ(a.x, anchor.x) << attachment;
    EXPECT_DOUBLE_EQ(a.y, anchor.y) << attachment;
  }
  EXPECT_EQ(attachmentColumn(6), 2);
  EXPECT_EQ(attachmentColumn(8), 1);
}

}  // namespace
}  // namespace lexdraft::preview
