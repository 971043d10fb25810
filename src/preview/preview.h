// The preview as one call: read the drawing (and its original), compare, draw, write.
#pragma once

#include <optional>
#include <string>

#include "preview/compare.h"
#include "preview/renderer.h"

namespace lexdraft::preview {

struct PreviewRequest {
  std::string drawing;
  std::string output;                   // .svg, .pdf or .png
  std::optional<std::string> original;  // compare with this drawing
  std::string ansiCodePage = "windows-1252";
  RenderOptions render;
};

struct PreviewResult {
  std::optional<std::string> original;  // the drawing compared with, if any
  std::optional<Comparison> comparison;
  std::size_t itemsDrawn = 0;
  Bounds extents;
};

// NAME.dxf beside NAME-trans.dxf, when the drawing is a translation and its original exists.
std::optional<std::string> originalBeside(const std::string& drawing);

// The output path when none is given: NAME-preview.png beside the drawing.
std::string defaultOutputFor(const std::string& drawing);

// Needs a QGuiApplication. Throws a lexdraft error for a file that cannot be read or written.
PreviewResult runPreview(const PreviewRequest& request);

}  // namespace lexdraft::preview
