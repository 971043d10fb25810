// Fonts for drawing texts: a text style's TrueType family when it is installed, a sans font for
// SHX fonts and missing ones. Qt's font fallback supplies characters the chosen font lacks.
#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <string_view>

#include "preview/model/drawing.h"

namespace lexdraft::preview {

// Texts are laid out at this pixel size and scaled into the drawing: large enough that glyph
// measures are not rounded to whole pixels.
constexpr double kDesignPixelSize = 100;

class FontChooser {
 public:
  // Takes a snapshot of the installed families; needs a QGuiApplication.
  FontChooser();

  // The family for a font file ("arial.ttf", "txt.shx") or family name; empty selects the sans.
  QString family(std::u16string_view fontFile, std::u16string_view familyName) const;
  QString familyForStyle(const TextStyle* style) const;
  const QString& sansFamily() const { return sans_; }

  // A font of the family at the design size, without hinting so that widths scale linearly.
  static QFont designFont(const QString& family, bool bold = false, bool italic = false);

 private:
  QString installed(const QString& name) const;

  QHash<QString, QString> families_;  // key: lower case without blanks
  QString sans_;
};

}  // namespace lexdraft::preview
