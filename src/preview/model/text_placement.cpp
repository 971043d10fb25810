/*
 * Works out where a line of text lies and how it is stretched. Text space has its baseline at 0
 * and a height of 1, and the metrics are in that unit. placeText builds the map from there to the
 * drawing, and textBox sends the corners of the line through it.
 */
#include "preview/model/text_placement.h"

namespace lexdraft::preview {

TextPlacement placeText(const TextPlacementInput& in, const TextMetrics& m) {
  TextPlacement out;
  out.height = in.height;
  out.widthFactor = in.widthFactor;
  double angle = radians(in.rotationDegrees);
  Vec2 origin = in.first;
  double dx = 0, dy = 0;  // the alignment point in text space
  int horizontal = in.horizontal;
  int vertical = in.vertical;
  const bool plain = horizontal == 0 && vertical == 0;
  if (!plain && in.hasSecond) origin = in.second;
  if ((horizontal == 3 || horizontal == 5) && in.hasSecond) {
    // Aligned and fit run from the first point to the second, on the baseline.
    Vec2 run = in.second - in.first;
    double distance = length(run);
    origin = in.first;
    vertical = 0;
    // Without a run or an advance, the given angle and sizes stay.
    if (distance > 0 && m.advance > 0) {
      angle = std::atan2(run.y, run.x);
      if (horizontal == 3) {
        // With an advance of 4, a width factor of 1 and points 20 apart, the height becomes 5. Fit
        // keeps the height and changes the width factor.
        out.height = distance / (m.advance * in.widthFactor);
      } else {
        out.widthFactor = distance / (m.advance * in.height);
      }
    }
    horizontal = 0;
  }
  switch (horizontal) {
    case 1:
    case 4:
      dx = -m.advance / 2;
      break;
    case 2:
      dx = -m.advance;
      break;
    default:
      break;
  }
  // Horizontal 4 centres the text both ways unless a vertical alignment is given.
  if (in.horizontal == 4 && in.vertical == 0) vertical = 2;
  switch (vertical) {
    case 1:
      dy = m.descent;
      break;
    case 2:
      dy = -0.5;
      break;
    case 3:
      dy = -1;
      break;
    default:
      break;
  }
  Affine mirror = Affine::scaling(in.backward ? -1 : 1, in.upsideDown ? -1 : 1);
  // The tangent grows without bound towards 90 degrees, hence the clamp.
  double slant = std::tan(radians(std::clamp(in.obliqueDegrees, -85.0, 85.0)));
  // Applied from right to left: the alignment shift comes first, so slant, mirroring and rotation
  // all turn about the alignment point, which lands on origin.
  out.toOcs = Affine::translation(origin) * Affine::rotation(angle) * mirror *
              Affine::shear(slant) * Affine::scaling(out.height * out.widthFactor, out.height) *
              Affine::translation({dx, dy});
  return out;
}

std::array<Vec2, 4> textBox(const TextPlacement& p, const TextMetrics& m) {
  return {p.toOcs.apply({0, 0}), p.toOcs.apply({m.advance, 0}), p.toOcs.apply({m.advance, 1}),
          p.toOcs.apply({0, 1})};
}

int attachmentColumn(int attachment) {
  if (attachment < 1 || attachment > 9) return 0;
  return (attachment - 1) % 3;
}

// Numbers run row by row in threes: 6 is row 1, column 2, giving the full width and half the
// height.
Vec2 attachmentAnchor(int attachment, double width, double height) {
  if (attachment < 1 || attachment > 9) attachment = 1;
  int row = (attachment - 1) / 3;
  return {width * attachmentColumn(attachment) / 2.0, height * row / 2.0};
}

}  // namespace lexdraft::preview
