// Reads a drawing into the entity model: the header values the preview uses, the LAYER, STYLE and
// BLOCK_RECORD tables, the blocks and the model space entities (paper space is left out).
#pragma once

#include <string>

#include "preview/model/drawing.h"

namespace lexdraft::preview {

struct LoadOptions {
  // The system ANSI code page: the encoding of drawings up to version 1018.
  std::string ansiCodePage = "windows-1252";
};

// Throws a lexdraft error only when the file cannot be opened or the code page is unknown; what
// it cannot understand inside the drawing it leaves out.
Drawing loadDrawing(const std::string& path, const LoadOptions& options = {});

}  // namespace lexdraft::preview
