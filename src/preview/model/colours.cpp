/*
 * Turns colour numbers into RGB and decides which colour an entity gets on a white page.
 * resolveColour takes the entity's own RGB first, then the block's colour, the layer's or the
 * palette's, and darkens near-white results through onWhitePaper.
 */
#include "preview/model/colours.h"

#include <cmath>

namespace lexdraft::preview {
namespace {

constexpr std::uint32_t rgb(double r, double g, double b) {
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
         static_cast<std::uint32_t>(b);
}

std::uint32_t hueColour(int index) {
  // 24 hues 15 degrees apart; within each group of ten, five brightness levels, each at full and
  // half saturation.
  int hue = index / 10 - 1;
  int shade = index % 10;
  static constexpr double kLevels[] = {255, 204, 153, 127, 76};
  double value = kLevels[shade / 2];
  bool pale = shade % 2 == 1;
  // Each channel as a fraction 0..1 of the hue at full brightness.
  auto channel = [](int h, int offset) {
    // Adding 24 before the second remainder keeps k in 0..23, since % gives a negative result for
    // a negative left side.
    int k = ((h - offset) % 24 + 24) % 24;  // steps from this channel's peak
    if (k <= 4 || k >= 20) return 1.0;
    if (k < 8) return (8 - k) / 4.0;
    if (k <= 16) return 0.0;
    return (k - 16) / 4.0;
  };
  // Index 30 is hue 2, shade 0: the channels are 1, 0.5 and 0, giving 255, 127, 0. Index 31 is its
  // pale form, each channel halfway to 255: 255, 191, 127.
  double c[3] = {channel(hue, 0), channel(hue, 8), channel(hue, 16)};
  double out[3];
  for (int i = 0; i < 3; ++i) {
    double full = value * c[i];
    out[i] = std::floor(pale ? value - (value - full) / 2 : full);
  }
  return rgb(out[0], out[1], out[2]);
}

}  // namespace

std::uint32_t paletteColour(int index) {
  static constexpr std::uint32_t kFirst[] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                             0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
  static constexpr std::uint32_t kGreys[] = {0x333333, 0x505050, 0x696969,
                                             0x828282, 0xBEBEBE, 0xFFFFFF};
  if (index >= 1 && index <= 9) return kFirst[index];
  if (index >= 10 && index <= 249) return hueColour(index);
  if (index >= 250 && index <= 255) return kGreys[index - 250];
  return 0xFFFFFF;
}

std::uint32_t onWhitePaper(std::uint32_t colour) {
  unsigned r = colour >> 16 & 0xFF, g = colour >> 8 & 0xFF, b = colour & 0xFF;
  // All three channels must be high, so yellow 0xFFFF00 and grey 0xC0C0C0 keep their colour.
  if (r >= 0xE0 && g >= 0xE0 && b >= 0xE0) return 0x000000;
  return colour;
}

std::uint32_t resolveColour(const EntityColour& colour, const EntityColour& layerColour,
                            std::uint32_t byBlockRgb) {
  if (colour.rgb) return onWhitePaper(*colour.rgb);
  // Returned as given, without onWhitePaper, so the caller must pass a colour already adapted to
  // the page.
  if (colour.index == kColourByBlock) return byBlockRgb;
  if (colour.index == kColourByLayer) {
    if (layerColour.rgb) return onWhitePaper(*layerColour.rgb);
    return onWhitePaper(paletteColour(layerColour.index));
  }
  return onWhitePaper(paletteColour(colour.index));
}

}  // namespace lexdraft::preview
