// Recognising files that are no ASCII DXF drawing before they are read as one.
#pragma once

#include <string>
#include <string_view>

namespace lexdraft {

// How many first bytes checkAsciiDrawing needs.
inline constexpr std::size_t kDrawingCheckBytes = 32;

// Throws lexdraft::Error naming the file when its first bytes show a binary DXF, a DWG file or a
// drawing saved as UTF-16 text, with the advice to save it as ASCII DXF.
void checkAsciiDrawing(std::string_view firstBytes, const std::string& path);

}  // namespace lexdraft
