/*
 * Draws a scene onto a Qt painter and writes it as PNG, SVG or PDF. writeScene picks the page size
 * from the extents, opens the device for the format and calls paintScene, which fits the drawing
 * into the page with worldToPage and hands over to paintSceneItems. That function can also be
 * called with another map and visible area, for a view that zooms. Painter does the drawing of
 * single items; it maps points to the page itself, so line widths stay the same at every scale.
 */
#include "preview/renderer.h"

#include <QImage>
#include <QLineF>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygonF>
#include <QSaveFile>
#ifdef LEXDRAFT_PREVIEW_SVG
#include <QSvgGenerator>
#endif
#include <QTextLayout>

#include "foundations/error.h"

namespace lexdraft::preview {
namespace {

const QColor kChangedColour(0, 110, 255);
const QColor kOverflowColour(230, 0, 40);
// Texts smaller than this on the page (pixels of cap height) are not worth drawing.
constexpr double kSmallestText = 0.6;
// Polyline points closer than this (pixels) to the previous one are left out.
constexpr double kSmallestStep = 0.35;

QTransform toQt(const Affine& m) {
  return QTransform(m.a, m.b, m.c, m.d, m.e, m.f);
}

// The colour is packed as 0xRRGGBB: 0xFF8000 gives 255, 128, 0.
QColor colourOf(std::uint32_t rgb) {
  return QColor::fromRgb(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

// The call operators are the overloads std::visit picks from by the kind of scene item. mark is
// separate because it belongs to a later pass.
class Painter {
 public:
  Painter(QPainter& painter, const Affine& toPage, double lineWidth)
      : p_(painter), toPage_(toPage), lineWidth_(lineWidth) {}

  void operator()(const ScenePolyline& line) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(line.points.size()));
    const std::size_t last = line.points.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
      Vec2 d = toPage_.apply(line.points[i]);
      QPointF q(d.x, d.y);
      // Points a fraction of a pixel apart change nothing on the page but the file's size.
      if (i > 0 && i < last && QLineF(polygon.back(), q).length() < kSmallestStep) continue;
      polygon.append(q);
    }
    p_.setPen(pen(line.rgb));
    p_.setBrush(Qt::NoBrush);
    p_.drawPolyline(polygon);
  }

  void operator()(const SceneFill& fill) {
    QPainterPath path;
    // With this rule a ring inside another ring becomes a hole, whichever way the rings run.
    path.setFillRule(Qt::OddEvenFill);
    for (const auto& ring : fill.rings) {
      QPolygonF polygon;
      for (Vec2 v : ring) {
        Vec2 d = toPage_.apply(v);
        polygon.append(QPointF(d.x, d.y));
      }
      path.addPolygon(polygon);
      path.closeSubpath();
    }
    p_.setPen(Qt::NoPen);
    p_.fillPath(path, colourOf(fill.rgb));
  }

  void operator()(const ScenePoint& point) {
    Vec2 d = toPage_.apply(point.at);
    p_.setPen(Qt::NoPen);
    p_.setBrush(colourOf(point.rgb));
    // The radius is the line width on the page, so a point keeps its size when the drawing is
    // scaled.
    p_.drawEllipse(QPointF(d.x, d.y), lineWidth_, lineWidth_);
  }

  void operator()(const SceneText& text) {
    Affine toPage = toPage_ * text.toWorld;
    // The cap height on the page: the box's height through the map.
    double height = std::abs(text.picture->box.height()) * std::abs(toPage.determinant()) /
                    std::max(1e-300, std::hypot(toPage.a, toPage.b));
    // Written as a negation so that a NaN height is skipped as well.
    if (!(height >= kSmallestText)) return;
    p_.save();
    // Combined with the transform the painter already has, not put in its place; restore then
    // undoes it for the next item.
    p_.setTransform(toQt(toPage), true);
    p_.setPen(colourOf(text.rgb));
    for (const auto& layout : text.picture->layouts) layout->draw(&p_, QPointF(0, 0));
    p_.restore();
  }

  // The comparison's marks, drawn over everything.
  void mark(const SceneText& text) {
    // There is no size test from here on: a text too small to be drawn still gets its mark.
    if (text.mark == TextMark::None) return;
    Affine toPage = toPage_ * text.toWorld;
    // Room around the letters, descenders included, so the outline does not strike through them.
    const QRectF& box = text.picture->box;
    const double c = text.picture->capHeight;
    // Picture coordinates run downwards, so the last value widens the lower edge: a cap height of
    // 10 gives 2.5 on three sides and 4.5 below.
    const QRectF room = box.adjusted(-0.25 * c, -0.25 * c, 0.25 * c, 0.45 * c);
    QPolygonF outline;
    for (QPointF q : {room.bottomLeft(), room.bottomRight(), room.topRight(), room.topLeft(),
                      room.bottomLeft()}) {
      // The corners are mapped here instead of through the painter, so the outline follows the
      // text's rotation and slant while its pen keeps the page width.
      Vec2 d = toPage.apply({q.x(), q.y()});
      outline.append(QPointF(d.x, d.y));
    }
    const bool overflow = text.mark == TextMark::Overflow;
    QColor colour = overflow ? kOverflowColour : kChangedColour;
    QPen pen(colour, lineWidth_ * (overflow ? 2.5 : 1.5));
    pen.setJoinStyle(Qt::MiterJoin);
    p_.setPen(pen);
    QColor wash = colour;
    // Overflow gets a faint fill that leaves the letters readable; a changed text gets an outline
    // only.
    wash.setAlpha(overflow ? 40 : 0);
    p_.setBrush(overflow ? QBrush(wash) : Qt::NoBrush);
    p_.drawPolygon(outline);
  }

 private:
  QPen pen(std::uint32_t rgb) {
    QPen pen(colourOf(rgb), lineWidth_);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
  }

  QPainter& p_;
  Affine toPage_;
  double lineWidth_;
};

}  // namespace

// Gives the longer side of the page options.longSide pixels and derives the other from the shape
// of the drawing. Extents of 200 by 100 and a long side of 2000 make 2000 by 1000. No side is
// shorter than 16 pixels.
QSize pageSize(const Bounds& extents, const RenderOptions& options) {
  const int longSide = std::max(16, options.longSide);
  double w = extents.width(), h = extents.height();
  // A single point or no extent at all has no shape to follow and gets a square page.
  if (!(w > 0) && !(h > 0)) return QSize(longSide, longSide);
  // A very thin drawing still gets a page a tenth as high as it is long.
  double aspect = std::clamp(w > 0 && h > 0 ? h / w : (h > 0 ? 10.0 : 0.1), 0.1, 10.0);
  if (aspect <= 1)
    return QSize(longSide, std::max(16, static_cast<int>(std::lround(longSide * aspect))));
  return QSize(std::max(16, static_cast<int>(std::lround(longSide / aspect))), longSide);
}

// Fits the extents into the target at one scale for both axes and centres them. The margin is a
// share of the target's longer side: 0.05 on 2000 by 1000 leaves 100 on each side, so 1800 by 800
// is usable, and extents of 900 by 100 are scaled by min(2, 8) = 2.
Affine worldToPage(const Bounds& extents, const QRectF& target, double margin) {
  double room = margin * std::max(target.width(), target.height());
  double usableW = std::max(1.0, target.width() - 2 * room);
  double usableH = std::max(1.0, target.height() - 2 * room);
  // The floor keeps a drawing with no width or height from causing a division by zero; the other
  // direction then decides the scale.
  double w = extents.empty() ? 1 : std::max(extents.width(), 1e-9);
  double h = extents.empty() ? 1 : std::max(extents.height(), 1e-9);
  // Extents beyond what a double can span (1e308 apart) are drawn as if they were a unit.
  if (!std::isfinite(w) || !std::isfinite(h)) w = h = 1;
  double scale = std::min(usableW / w, usableH / h);
  double cx = extents.empty() ? 0 : (extents.minX + extents.maxX) / 2;
  double cy = extents.empty() ? 0 : (extents.minY + extents.maxY) / 2;
  QPointF centre = target.center();
  // The scale for y is negative because y grows upwards in the drawing and downwards on the page.
  // For the same reason the shift adds scale * cy, which brings the middle of the extents to the
  // centre of the target.
  return {scale, 0, 0, -scale, centre.x() - scale * cx, centre.y() + scale * cy};
}

void paintScene(const Scene& scene, QPainter& painter, const QRectF& target,
                const RenderOptions& options) {
  painter.save();
  painter.fillRect(target, Qt::white);
  Affine toPage = worldToPage(scene.extents, target, options.margin);
  // Grows with the page so that lines keep their look at high resolution: a long side of 3000
  // gives 1.5, and 2000 or less gives 1.
  double lineWidth = std::max(1.0, std::max(target.width(), target.height()) / 2000.0);
  paintSceneItems(scene, painter, toPage, lineWidth, target);
  painter.restore();
}

void paintSceneItems(const Scene& scene, QPainter& painter, const Affine& worldToDevice,
                     double lineWidth, const QRectF& visible) {
  painter.save();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  Painter draw(painter, worldToDevice, lineWidth);
  // A zoomed-in view skips what lies outside it: texts are the costly items.
  const QRectF room = visible.adjusted(-lineWidth, -lineWidth, lineWidth, lineWidth);
  // Tests the upright rectangle around the mapped corners. For a rotated text this is larger than
  // the text, so one near the edge may be drawn needlessly but is not lost.
  auto shows = [&](const SceneText& text) {
    QPolygonF corners;
    for (Vec2 c : pictureCorners(*text.picture, worldToDevice * text.toWorld)) {
      corners.append(QPointF(c.x, c.y));
    }
    return corners.boundingRect().intersects(room);
  };
  for (const SceneItem& item : scene.items) {
    const auto* text = std::get_if<SceneText>(&item);
    if (text && !shows(*text)) continue;
    std::visit(draw, item);
  }
  // A second pass, since a fill or text that comes later in the scene would otherwise cover the
  // mark of an earlier one.
  for (const SceneItem& item : scene.items) {
    if (const auto* text = std::get_if<SceneText>(&item); text && shows(*text)) draw.mark(*text);
  }
  painter.restore();
}

void writeScene(const Scene& scene, const std::string& path, const RenderOptions& options) {
  std::optional<OutputFormat> format = outputFormatFor(path);
  if (!format) throw Error(path, 0, "the preview is written as .svg, .pdf or .png");
  // Written aside and put in place at the end: a failed run leaves no half page behind.
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) throw Error(path, 0, file.errorString().toStdString());
  QSize size = pageSize(scene.extents, options);
  bool painted = true;
  switch (*format) {
    case OutputFormat::Png: {
      QImage image(size, QImage::Format_RGB32);
      image.fill(Qt::white);
      {
        QPainter painter(&image);
        paintScene(scene, painter, QRectF(QPointF(0, 0), QSizeF(size)), options);
      }
      painted = image.save(&file, "PNG");
      break;
    }
    case OutputFormat::Svg: {
#ifndef LEXDRAFT_PREVIEW_SVG
      throw Error(path, 0, "this build writes no SVG: write the preview as .pdf or .png");
#else
      QSvgGenerator svg;
      svg.setOutputDevice(&file);
      svg.setSize(size);
      svg.setViewBox(QRect(QPoint(0, 0), size));
      svg.setTitle(QStringLiteral("Preview"));
      QPainter painter;
      painted = painter.begin(&svg);
      if (painted) {
        paintScene(scene, painter, QRectF(QPointF(0, 0), QSizeF(size)), options);
        painter.end();
      }
      break;
#endif
    }
    case OutputFormat::Pdf: {
      QPdfWriter pdf(&file);
      // The longer side is that of an A3 sheet.
      constexpr double kLongSideMm = 420;
      // Millimetres per pixel: a size of 2000 by 1000 gives 0.21 and a page of 420 by 210 mm.
      double k = kLongSideMm / std::max(size.width(), size.height());
      pdf.setPageSize(
          QPageSize(QSizeF(size.width() * k, size.height() * k), QPageSize::Millimeter));
      pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
      // The page size, margins and resolution have to be set before the painter begins and before
      // width() and height() are read, as these count dots at that resolution.
      pdf.setResolution(300);
      pdf.setTitle(QStringLiteral("Preview"));
      QPainter painter;
      painted = painter.begin(&pdf);
      if (painted) {
        paintScene(scene, painter, QRectF(0, 0, pdf.width(), pdf.height()), options);
        painter.end();
      }
      break;
    }
  }
  // The file's own error says why (a full disk); a painter that would not start says nothing.
  if (!painted || file.error() != QFileDevice::NoError) {
    std::string cause = file.error() != QFileDevice::NoError ? file.errorString().toStdString()
                                                             : "the page could not be drawn";
    file.cancelWriting();
    throw Error(path, 0, cause);
  }
  // Putting the file in place can itself fail, which only this return value tells.
  if (!file.commit()) throw Error(path, 0, file.errorString().toStdString());
}

}  // namespace lexdraft::preview
