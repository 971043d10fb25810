// Reads a drawing into the entity model: the header values the preview uses, the LAYER, STYLE and
// BLOCK_RECORD tables, the blocks and the model space entities (paper space is left out).
#pragma once

#include <optional>
#include <string>

#include "preview/model/drawing.h"

namespace lexdraft::preview {

// Drawings up to version 1018 hold text in a code page: the one their "$DWGCODEPAGE" names, as
// extraction reads them.
struct LoadOptions {
  // This code page (ICU name) whatever the drawing names.
  std::optional<std::string> codePage;
  // The code page of a drawing that names none known here ("ASCII", an unknown name, none).
  std::string fallbackCodePage = "windows-1252";
};

// Throws a lexdraft error only when the file cannot be opened or a code page of the options is
// unknown; what it cannot understand inside the drawing it leaves out.
Drawing loadDrawing(const std::string& path, const LoadOptions& options = {});

}  // namespace lexdraft::preview
