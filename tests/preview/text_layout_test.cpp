// Texts laid out with Qt: where their boxes land and how many lines they wrap to, against values
// worked out from the font's own measures.
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "preview/fonts.h"
#include "preview/text_layout.h"
#include "preview_test_support.h"

namespace lexdraft::preview {
namespace {

using testing::u16;

class TextLayoutTest : public ::testing::Test {
 protected:
  TextLayoutTest() : layouter_(drawing_, fonts_) {}

  // Design-space measures of the sans font every style-less text uses.
  double cap() const { return QFontMetricsF(font()).capHeight(); }
  double width(const QString& text) const { return QFontMetricsF(font()).horizontalAdvance(text); }
  QFont font() const { return FontChooser::designFont(fonts_.sansFamily()); }

  std::vector<Vec2> corners(const TextEntity& t) {
    Entity e;
    auto picture = layouter_.layOut(e, t);
    EXPECT_NE(picture, nullptr);
    return picture ? pictureCorners(*picture, picture->toEntity) : std::vector<Vec2>{};
  }

  std::shared_ptr<const TextPicture> mtext(const std::string& value, double referenceWidth,
                                           int attachment = 1, double height = 2) {
    Entity e;
    MTextEntity m;
    m.value = u16(value);
    m.height = height;
    m.referenceWidth = referenceWidth;
    m.attachment = attachment;
    m.insertion = {100, 50, 0};
    return layouter_.layOut(e, m);
  }

  Drawing drawing_;
  FontChooser fonts_;
  TextLayouter layouter_;
};

void expectPoint(Vec2 actual, Vec2 expected, double tolerance = 1e-6) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(TextLayoutTest, TextBoxesForEachAlignment) {
  // "HELLO" 2 high: its width in drawing units is its design width scaled by 2 / cap height.
  const double w = width("HELLO") * 2 / cap();
  struct Case {
    int horizontal, vertical;
    Vec2 baselineStart;
    double boxWidth, boxHeight;
  };
  const Case cases[] = {
      {0, 0, {10, 20}, w, 2},           {1, 0, {30 - w / 2, 20}, w, 2}, {2, 0, {30 - w, 20}, w, 2},
      {4, 0, {30 - w / 2, 19}, w, 2},   {0, 3, {30, 18}, w, 2},         {0, 2, {30, 19}, w, 2},
      {3, 0, {10, 20}, 20, 2 * 20 / w},  // aligned: the height follows the width
      {5, 0, {10, 20}, 20, 2},           // fit: the width alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.horizontal << "/" << c.vertical);
    TextEntity t;
    t.value = u"HELLO";
    t.height = 2;
    t.first = {10, 20, 0};
    t.second = {30, 20, 0};
    t.hasSecond = true;
    t.horizontal = c.horizontal;
    t.vertical = c.vertical;
    auto box = corners(t);
    ASSERT_EQ(box.size(), 4u);
    expectPoint(box[0], c.baselineStart);
    expectPoint(box[1], c.baselineStart + Vec2{c.boxWidth, 0});
    expectPoint(box[2], c.baselineStart + Vec2{c.boxWidth, c.boxHeight});
  }
}

TEST_F(TextLayoutTest, RotatedWidenedAndMirroredTexts) {
  const double w = width("HELLO") * 2 / cap();
  TextEntity t;
  t.value = u"HELLO";
  t.height = 2;
  t.first = {0, 0, 0};
  t.rotationDegrees = 90;
  t.widthFactor = 1.5;
  auto box = corners(t);
  expectPoint(box[1], {0, 1.5 * w});
  expectPoint(box[2], {-2, 1.5 * w});
  // A text on a plane seen from below reads mirrored: extrusion (0, 0, -1).
  Entity below;
  below.common.extrusion = {0, 0, -1};
  t.rotationDegrees = 0;
  t.widthFactor = 1;
  auto picture = layouter_.layOut(below, t);
  ASSERT_NE(picture, nullptr);
  auto mirrored = pictureCorners(*picture, picture->toEntity);
  expectPoint(mirrored[1], {-w, 0});
}

TEST_F(TextLayoutTest, ControlCodesAreMeasuredAsShown) {
  TextEntity t;
  t.height = 1;
  t.value = u"%%u90%%d";
  Entity e;
  auto picture = layouter_.layOut(e, t);
  ASSERT_NE(picture, nullptr);
  EXPECT_NEAR(picture->naturalWidth, width(QString::fromUtf16(u"90\u00B0")), 1e-6);
  t.value = u"";
  EXPECT_EQ(layouter_.layOut(e, t), nullptr);
  t.value = u"x";
  t.height = 0;
  EXPECT_EQ(layouter_.layOut(e, t), nullptr);
}

TEST_F(TextLayoutTest, MTextWrapsAtItsReferenceWidth) {
  const double toUnits = 2 / cap();  // height 2
  const double twoWords = width("aaaa bbbb") * toUnits;
  const double threeWords = width("aaaa bbbb cccc") * toUnits;
  const double oneWord = width("aaaa") * toUnits;
  ASSERT_LT(twoWords * 1.05, threeWords);
  struct Case {
    const char* value;
    double referenceWidth;
    int lines;
  };
  const Case cases[] = {
      {"aaaa bbbb cccc dddd", 0, 1},  // no width: no wrapping
      {"aaaa bbbb cccc dddd", threeWords * 2, 1},
      {"aaaa bbbb cccc dddd", twoWords * 1.02, 2},
      {"aaaa bbbb cccc dddd", oneWord * 1.02, 4},
      {"aaaa bbbb cccc dddd", oneWord * 0.5, 4},  // words are not cut
      {"aaaa\\Pbbbb\\P\\Pcccc", 0, 4},            // an empty paragraph is a line too
      {"aaaa bbbb\\Pcccc dddd", twoWords * 1.02, 2},
      {"{\\H2x;aaaa bbbb}", twoWords * 1.02, 2},  // twice as high: twice as wide
  };
  for (const Case& c : cases) {
    auto picture = mtext(c.value, c.referenceWidth);
    ASSERT_NE(picture, nullptr) << c.value;
    EXPECT_EQ(picture->lineCount, c.lines) << c.value << " at " << c.referenceWidth;
  }
}

TEST_F(TextLayoutTest, MTextFrameLineSpacingAndAttachment) {
  // Two lines 2 high: baselines 5/3 x 2 apart, the frame from the first cap top to the last
  // baseline.
  auto picture = mtext("one\\Ptwo", 30, 9);
  ASSERT_NE(picture, nullptr);
  auto frame = pictureCorners(*picture, picture->toEntity);
  const double height = 2 + 2 * 5.0 / 3.0;
  // Bottom right attachment: the frame's bottom right corner is the insertion point.
  expectPoint(frame[1], {100, 50});
  expectPoint(frame[0], {70, 50});
  expectPoint(frame[2], {100, 50 + height});
  // Top left: the frame hangs below and to the right of it.
  picture = mtext("one\\Ptwo", 30, 1);
  frame = pictureCorners(*picture, picture->toEntity);
  expectPoint(frame[3], {100, 50});
  expectPoint(frame[1], {130, 50 - height});
}

TEST_F(TextLayoutTest, MTextDirectionTurnsTheFrame) {
  Entity e;
  MTextEntity m;
  m.value = u"x";
  m.height = 1;
  m.referenceWidth = 10;
  m.direction = Vec3{0, 3, 0};  // straight up
  auto picture = layouter_.layOut(e, m);
  ASSERT_NE(picture, nullptr);
  auto frame = pictureCorners(*picture, picture->toEntity);
  expectPoint(frame[3], {0, 0});   // top left on the insertion point
  expectPoint(frame[2], {0, 10});  // the top edge runs up
}

}  // namespace
}  // namespace lexdraft::preview
