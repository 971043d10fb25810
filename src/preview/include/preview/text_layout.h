// Texts laid out with Qt's text layout: single-line texts measured and placed by their alignment,
// multi-line texts with their inline codes applied and wrapped at their reference width.
#pragma once

#include <QRectF>
#include <QTextLayout>
#include <memory>
#include <vector>

#include "preview/fonts.h"
#include "preview/model/drawing.h"
#include "preview/model/geometry.h"

namespace lexdraft::preview {

// A laid-out text, ready to draw: its layouts are drawn at the origin of its design space, where
// one pixel is a design pixel of the text's font and y runs downward.
struct TextPicture {
  std::vector<std::unique_ptr<QTextLayout>> layouts;
  // The cap-height box of a single-line text, the frame of a multi-line one (design space).
  QRectF box;
  // Design space -> the entity's drawing coordinates (WCS, before any block reference).
  Affine toEntity;
  double capHeight = 0;  // of the text's height, design pixels
  int lineCount = 0;
  // The widest line's width in design pixels, without the entity's width factor.
  double naturalWidth = 0;
};

// The corners of a picture's box placed by a map from its design space.
std::vector<Vec2> pictureCorners(const TextPicture& picture, const Affine& toWorld);

class TextLayouter {
 public:
  TextLayouter(const Drawing& drawing, const FontChooser& fonts);

  // Nothing for a text that shows nothing (empty, or no height).
  std::shared_ptr<const TextPicture> layOut(const Entity& entity, const TextEntity& text) const;
  std::shared_ptr<const TextPicture> layOut(const Entity& entity, const MTextEntity& text) const;

 private:
  struct StyleFont {
    QString family;
    double widthFactor = 1;
    double obliqueDegrees = 0;
    double fixedHeight = 0;
  };
  StyleFont styleFont(std::u16string_view styleName) const;

  const Drawing& drawing_;
  const FontChooser& fonts_;
};

}  // namespace lexdraft::preview
