// The preview as one call: read the drawing (and its original), compare, draw, write, report.
#pragma once

#include <optional>
#include <string>

#include "preview/compare.h"
#include "preview/renderer.h"
#include "preview/scene.h"

namespace lexdraft::preview {

enum class ReportFormat { Text, Json };

struct PreviewRequest {
  std::string drawing;
  std::string output;  // .svg, .pdf or .png; empty: NAME-preview.png beside it
  std::optional<std::string>
      original;  // compare with this drawing; else NAME.dxf beside NAME-trans.dxf
  std::optional<std::string> codePage;            // ICU name: overrides what the drawings name
  std::string fallbackCodePage = "windows-1252";  // for drawings that name none known here
  ReportFormat report = ReportFormat::Text;
  RenderOptions render;
};

// What a preview shows: the drawing and, when it is a translation, its original and the comparison.
struct PreviewPictures {
  Scene drawing;
  std::string codePage;                 // the drawing's text was read with it
  std::optional<std::string> original;  // the drawing compared with, if any
  std::optional<Comparison> comparison;
  std::optional<Scene> originalScene;  // when asked for
};

struct PreviewResult {
  std::string output;
  std::optional<std::string> original;
  std::optional<Comparison> comparison;
  std::size_t itemsDrawn = 0;
  Bounds extents;
  std::string report;  // in the format asked for
};

// NAME.dxf beside NAME-trans.dxf, when the drawing is a translation and its original exists.
std::optional<std::string> originalBeside(const std::string& drawing);

// The output path when none is given: NAME-preview.png beside the drawing.
std::string defaultOutputFor(const std::string& drawing);

// Reads, compares and builds the scenes (the original's too when withOriginalScene). Needs a
// QGuiApplication. Throws a lexdraft error for a drawing that cannot be read or a code page not
// known.
PreviewPictures preparePreview(const PreviewRequest& request, bool withOriginalScene = false);

// preparePreview, then the page written and the report made. Throws a lexdraft error for a file
// that cannot be read or written.
PreviewResult runPreview(const PreviewRequest& request);

}  // namespace lexdraft::preview
