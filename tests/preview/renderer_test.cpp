// Fitting the drawing onto its page, and the output formats.
#include <gtest/gtest.h>

#include <QImage>

#include "foundations/error.h"
#include "preview/renderer.h"
#include "preview_test_support.h"

namespace lexdraft::preview {
namespace {

TEST(Renderer, ExtentsFitTheTargetWithTheMarginAndYUp) {
  Bounds extents;
  extents.add({100, 100});
  extents.add({300, 200});  // 200 x 100
  QRectF target(0, 0, 1000, 1000);
  Affine m = worldToPage(extents, target, 0.05);  // 50 pixels of margin
  // 900 usable: the width decides, 4.5 pixels a unit; centred; y downward on the page.
  Vec2 lowLeft = m.apply({100, 100}), upRight = m.apply({300, 200});
  EXPECT_DOUBLE_EQ(lowLeft.x, 50);
  EXPECT_DOUBLE_EQ(upRight.x, 950);
  EXPECT_DOUBLE_EQ(lowLeft.y, 500 + 225);
  EXPECT_DOUBLE_EQ(upRight.y, 500 - 225);
}

TEST(Renderer, PageFollowsTheDrawingsShape) {
  RenderOptions options;
  options.longSide = 1000;
  Bounds wide;
  wide.add({0, 0});
  wide.add({200, 100});
  EXPECT_EQ(pageSize(wide, options), QSize(1000, 500));
  Bounds tall;
  tall.add({0, 0});
  tall.add({10, 40});
  EXPECT_EQ(pageSize(tall, options), QSize(250, 1000));
  Bounds line;  // no height at all: a strip
  line.add({0, 0});
  line.add({10, 0});
  EXPECT_EQ(pageSize(line, options), QSize(1000, 100));
  EXPECT_EQ(pageSize(Bounds{}, options), QSize(1000, 1000));
}

TEST(Renderer, WritesEachFormatAndRefusesOthers) {
  testing::TempFolder folder;
  Scene scene;
  scene.items.push_back(ScenePolyline{{{0, 0}, {10, 10}}, 0xFF0000});
  scene.extents.add({0, 0});
  scene.extents.add({10, 10});
  RenderOptions options;
  options.longSide = 100;
  for (const char* name : {"a.png", "a.SVG", "a.pdf"}) {
    if (!lexdraft::testing::kPreviewWritesSvg && std::string_view(name) == "a.SVG") {
      EXPECT_THROW(writeScene(scene, folder.file(name), options), Error);
      continue;
    }
    writeScene(scene, folder.file(name), options);
    EXPECT_GT(std::filesystem::file_size(folder.file(name)), 0u) << name;
  }
  QImage image(QString::fromStdString(folder.file("a.png")));
  ASSERT_EQ(image.size(), QSize(100, 100));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
  // The red line runs corner to corner within the margin, rising to the right (y is up in the
  // drawing): red pixels near the lower left and the upper right, none near the others.
  auto redNear = [&](int cx, int cy) {
    for (int y = cy - 3; y <= cy + 3; ++y) {
      for (int x = cx - 3; x <= cx + 3; ++x) {
        QColor c = image.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 128) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(redNear(6, 93));
  EXPECT_TRUE(redNear(93, 6));
  EXPECT_TRUE(redNear(50, 50));
  EXPECT_FALSE(redNear(6, 6));
  EXPECT_FALSE(redNear(93, 93));
  EXPECT_THROW(writeScene(scene, folder.file("a.jpg"), options), std::exception);
  EXPECT_THROW(writeScene(scene, "/nonexistent/folder/a.png", options), std::exception);
}

}  // namespace
}  // namespace lexdraft::preview
