// Places, sizes and fonts of the windows. Places and sizes are given in twips; a pixel is 15 twips
// on a standard screen, and Qt scales the pixels up on high-DPI screens.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace lexdraft::gui {

inline constexpr int kTwipsPerPixel = 15;

inline int px(int twips) {
  return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}
inline QRect twipsRect(int left, int top, int width, int height) {
  return QRect(px(left), px(top), px(width), px(height));
}
inline QSize twipsSize(int width, int height) {
  return QSize(px(width), px(height));
}

// Tahoma at the given size, or the platform's sans font (semi-condensed) where Tahoma is missing.
QFont tahoma(double points, bool bold = false);
// Courier New, or the platform's fixed-pitch font.
QFont courierNew(double points);

}  // namespace lexdraft::gui
