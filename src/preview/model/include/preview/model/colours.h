// Entity colours to RGB: the AutoCAD colour index palette and the by-layer and by-block rules, for
// a drawing shown on white paper.
#pragma once

#include <cstdint>

#include "preview/model/drawing.h"

namespace lexdraft::preview {

// 0xRRGGBB of palette colour 1..255 as shown on a dark screen; 7 is white there.
std::uint32_t paletteColour(int index);

// The colour to draw on white: white (colour 7, and any near-white) turns black.
std::uint32_t onWhitePaper(std::uint32_t rgb);

// The RGB of an entity colour given the colours it inherits: its layer's and its block
// reference's (for colour 0).
std::uint32_t resolveColour(const EntityColour& colour, const EntityColour& layerColour,
                            std::uint32_t byBlockRgb);

}  // namespace lexdraft::preview
