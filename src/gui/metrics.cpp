#include "metrics.h"

#include <QFontDatabase>

namespace lexdraft::gui {
namespace {

QFont sized(const QString& family, QFontDatabase::SystemFont fallback, double points) {
  QFont font =
      QFontDatabase::hasFamily(family) ? QFont(family) : QFontDatabase::systemFont(fallback);
  font.setPointSizeF(points);
  return font;
}

}  // namespace

QFont tahoma(double points, bool bold) {
  QFont font = sized(QStringLiteral("Tahoma"), QFontDatabase::GeneralFont, points);
  // Tahoma is narrow; the common stand-ins (DejaVu Sans, Noto Sans) come close to its widths in
  // their semi-condensed cut, so the captions fit the places drawn for Tahoma.
  if (font.family() != QStringLiteral("Tahoma")) font.setStretch(QFont::SemiCondensed);
  font.setBold(bold);
  return font;
}

QFont courierNew(double points) {
  return sized(QStringLiteral("Courier New"), QFontDatabase::FixedFont, points);
}

}  // namespace lexdraft::gui
