// Where a text goes: the alignment rules of single-line texts and the attachment points of
// multi-line texts, as maps from a text's own space to the drawing. No fonts here: the caller
// measures the text and passes the measures in.
#pragma once

#include <array>

#include "preview/model/geometry.h"

namespace lexdraft::preview {

// A text's measures per unit of text height at width factor 1 (cap height = 1).
struct TextMetrics {
  double advance = 0;  // the width of the text
  double descent = 0;  // how far the lowest letters reach below the baseline
};

struct TextPlacementInput {
  Vec2 first;   // group 10
  Vec2 second;  // group 11
  bool hasSecond = false;
  double height = 1;
  double widthFactor = 1;
  double rotationDegrees = 0;
  double obliqueDegrees = 0;
  int horizontal = 0;  // 0 left, 1 center, 2 right, 3 aligned, 4 middle, 5 fit
  int vertical = 0;    // 0 baseline, 1 bottom, 2 middle, 3 top
  bool backward = false;
  bool upsideDown = false;
};

struct TextPlacement {
  // Text space -> the entity's OCS. In text space the baseline runs along x from 0 to the
  // advance, and the cap height is y = 1.
  Affine toOcs;
  double height = 0;       // after "aligned" has scaled it
  double widthFactor = 1;  // after "fit" has stretched it
};

TextPlacement placeText(const TextPlacementInput& input, const TextMetrics& metrics);

// The cap-height box of a placed text: baseline start, baseline end, top end, top start.
std::array<Vec2, 4> textBox(const TextPlacement& placement, const TextMetrics& metrics);

// The point of a multi-line text's box that its attachment point (1..9: top, middle, bottom rows
// of left, center, right) names, in box coordinates with y downward from the top left corner.
Vec2 attachmentAnchor(int attachment, double width, double height);

// The horizontal alignment an attachment point gives its lines: 0 left, 1 center, 2 right.
int attachmentColumn(int attachment);

}  // namespace lexdraft::preview
