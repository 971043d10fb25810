#include "preview/preview.h"

#include <filesystem>

#include "preview/fonts.h"
#include "preview/model/drawing_loader.h"
#include "preview/model/drawing_text.h"
#include "preview/scene.h"

namespace lexdraft::preview {
namespace {

constexpr std::string_view kTranslationSuffix = "-trans.dxf";

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) !=
        std::tolower(static_cast<unsigned char>(suffix[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> originalBeside(const std::string& drawing) {
  if (!endsWithIgnoringCase(drawing, kTranslationSuffix)) return std::nullopt;
  std::string base = drawing.substr(0, drawing.size() - kTranslationSuffix.size());
  for (const char* ext : {".dxf", ".DXF"}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(base + ext, ec)) return base + ext;
  }
  return std::nullopt;
}

std::string defaultOutputFor(const std::string& drawing) {
  std::string base = drawing;
  std::size_t dot = base.find_last_of('.');
  std::size_t slash = base.find_last_of("/\\");
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
  return base + "-preview.png";
}

PreviewResult runPreview(const PreviewRequest& request) {
  if (!outputFormatFor(request.output)) {
    throwPreviewError(request.output, 0, "the preview is written as .svg, .pdf or .png");
  }
  LoadOptions load{request.ansiCodePage};
  PreviewResult result;
  result.original = request.original ? request.original : originalBeside(request.drawing);
  FontChooser fonts;
  Drawing drawing = loadDrawing(request.drawing, load);
  SceneOptions sceneOptions;
  std::optional<Drawing> original;
  if (result.original) {
    original = loadDrawing(*result.original, load);
    TextLayouter originalLayouter(*original, fonts);
    result.comparison = compareDrawings(*original, drawing, originalLayouter);
    sceneOptions.marks = &result.comparison->marks;
  }
  TextLayouter layouter(drawing, fonts);
  Scene scene = buildScene(drawing, layouter, sceneOptions);
  writeScene(scene, request.output, request.render);
  result.itemsDrawn = scene.items.size();
  result.extents = scene.extents;
  return result;
}

}  // namespace lexdraft::preview
