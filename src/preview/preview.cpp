/*
 * Runs the preview from request to written picture. preparePreview loads the drawing, finds the
 * original to compare with and builds the scenes; runPreview settles the output path, calls it,
 * writes the scene and then puts together the result and the report. The original is either named
 * in the request or found beside the drawing by its name. Without one there is no comparison and
 * the drawing is shown unmarked.
 */
#include "preview/preview.h"

#include <filesystem>

#include "foundations/error.h"
#include "foundations/platform.h"
#include "preview/fonts.h"
#include "preview/model/drawing_loader.h"
#include "preview/report.h"

namespace lexdraft::preview {
namespace {

constexpr std::string_view kTranslationSuffix = "-trans.dxf";

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  // Keeps the subtraction in the loop from wrapping below zero.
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
  // Both spellings are tried because file names can be case-sensitive: plan-trans.dxf looks for
  // plan.dxf, then plan.DXF.
  for (const char* ext : {".dxf", ".DXF"}) {
    std::error_code ec;
    // With the error code, a path that cannot be looked up counts as absent instead of throwing.
    if (std::filesystem::is_regular_file(platform::fromUtf8(base + ext), ec)) return base + ext;
  }
  return std::nullopt;
}

std::string defaultOutputFor(const std::string& drawing) {
  std::string base = drawing;
  std::size_t dot = base.find_last_of('.');
  std::size_t slash = base.find_last_of("/\\");
  // Only a dot in the file name is cut: a.b/plan becomes a.b/plan-preview.png, and plan.dxf
  // becomes plan-preview.png.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
  return base + "-preview.png";
}

PreviewPictures preparePreview(const PreviewRequest& request, bool withOriginalScene) {
  LoadOptions load{request.codePage, request.fallbackCodePage};
  PreviewPictures pictures;
  pictures.original = request.original ? request.original : originalBeside(request.drawing);
  FontChooser fonts;
  Drawing drawing = loadDrawing(request.drawing, load);
  pictures.codePage = drawing.header.decodedWith;
  SceneOptions sceneOptions;
  if (pictures.original) {
    Drawing original = loadDrawing(*pictures.original, load);
    TextLayouter originalLayouter(original, fonts);
    pictures.comparison = compareDrawings(original, drawing, originalLayouter);
    // Points into pictures.comparison, so the comparison has to be made before the drawing's scene
    // and must stay in place until buildScene returns.
    sceneOptions.marks = &pictures.comparison->marks;
    if (withOriginalScene) pictures.originalScene = buildScene(original, originalLayouter);
  }
  TextLayouter layouter(drawing, fonts);
  pictures.drawing = buildScene(drawing, layouter, sceneOptions);
  return pictures;
}

PreviewResult runPreview(const PreviewRequest& request) {
  PreviewResult result;
  result.output = request.output.empty() ? defaultOutputFor(request.drawing) : request.output;
  // A wrong name is told before the drawings are read.
  if (!outputFormatFor(result.output)) {
    throw Error(result.output, 0, "the preview is written as .svg, .pdf or .png");
  }
  PreviewPictures pictures = preparePreview(request);
  // A failed write throws here, so no result or report is returned for a picture that does not
  // exist.
  writeScene(pictures.drawing, result.output, request.render);
  result.original = std::move(pictures.original);
  result.comparison = std::move(pictures.comparison);
  result.itemsDrawn = pictures.drawing.items.size();
  result.extents = pictures.drawing.extents;
  ReportHeading heading{request.drawing, result.original.value_or(""), result.output,
                        pictures.codePage};
  // Taken after the move above, so that it points at the comparison the result now owns.
  const Comparison* comparison = result.comparison ? &*result.comparison : nullptr;
  result.report = request.report == ReportFormat::Json ? reportJson(heading, comparison)
                                                       : reportText(heading, comparison);
  return result;
}

}  // namespace lexdraft::preview
