// Every drawing of the shared corpus previewed without failure, in each output format.
#include <gtest/gtest.h>

#include <QImage>

#include "preview/preview.h"
#include "preview_test_support.h"

namespace lexdraft::preview {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

TEST(PreviewCorpus, EveryDrawingPreviews) {
  std::vector<fs::path> drawings = testing::corpusDrawings();
  if (drawings.empty()) GTEST_SKIP() << "no corpus beside the project (../shared/corpus)";
  TempFolder folder;
  std::size_t withSomethingDrawn = 0;
  for (std::size_t i = 0; i < drawings.size(); ++i) {
    const fs::path& original = drawings[i];
    SCOPED_TRACE(original.string());
    fs::path copy = folder.path() / original.filename();
    fs::copy_file(original, copy, fs::copy_options::overwrite_existing);
    // Each drawing in one of the three formats (two without SVG), in turn; small pages keep it
    // quick.
    const bool svg = lexdraft::testing::kPreviewWritesSvg;
    const char* extension = i % 3 == 0 ? ".png" : i % 3 == 1 && svg ? ".svg" : ".pdf";
    PreviewRequest request;
    request.drawing = copy.string();
    request.output = folder.file("out" + std::to_string(i) + extension);
    request.render.longSide = 400;
    PreviewResult result;
    ASSERT_NO_THROW(result = runPreview(request));
    EXPECT_GT(fs::file_size(request.output), 0u);
    if (result.itemsDrawn > 0) {
      ++withSomethingDrawn;
      EXPECT_FALSE(result.extents.empty());
    }
    if (std::string(extension) == ".png") {
      QImage image(QString::fromStdString(request.output));
      EXPECT_FALSE(image.isNull());
      EXPECT_EQ(std::max(image.width(), image.height()), 400);
    }
  }
  // Most real drawings have something in their model space.
  EXPECT_GT(withSomethingDrawn, drawings.size() * 3 / 4);
}

TEST(PreviewCorpus, ATranslationBesideItsOriginalIsComparedWithIt) {
  std::vector<fs::path> drawings = testing::corpusDrawings();
  auto found = std::find_if(drawings.begin(), drawings.end(), [](const fs::path& p) {
    return p.filename() == "sample_AC1027_ascii.dxf";
  });
  if (found == drawings.end()) GTEST_SKIP() << "no corpus beside the project (../shared/corpus)";
  TempFolder folder;
  // An unchanged copy as its own translation: every text matched, none changed.
  fs::copy_file(*found, folder.path() / "S.dxf");
  fs::copy_file(*found, folder.path() / "S-trans.dxf");
  PreviewRequest request;
  request.drawing = folder.file("S-trans.dxf");
  request.output = folder.file(lexdraft::testing::kPreviewWritesSvg ? "S.svg" : "S.pdf");
  PreviewResult result = runPreview(request);
  ASSERT_TRUE(result.comparison.has_value());
  EXPECT_EQ(result.original, folder.file("S.dxf"));
  EXPECT_GT(result.comparison->texts, 50u);
  EXPECT_EQ(result.comparison->matched, result.comparison->texts);
  EXPECT_EQ(result.comparison->changed, 0u);
}

}  // namespace
}  // namespace lexdraft::preview
