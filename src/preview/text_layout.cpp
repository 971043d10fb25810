/*
 * Lays out single-line and multi-line texts with Qt and works out how each picture lands in the
 * drawing. Layout happens in design pixels with y downwards; the transform toEntity then scales,
 * flips, slants, rotates and moves the result. Cap height links the two spaces, since a text's
 * height in a drawing is that of its capitals. Both layOut overloads return null when there is no
 * usable height or no text to show, and a picture owns the Qt layouts it was built from.
 */
#include "preview/text_layout.h"

#include <QFontMetricsF>
#include <QTextOption>

#include "preview/model/colours.h"
#include "preview/model/mtext_format.h"
#include "preview/model/text_codes.h"
#include "preview/model/text_placement.h"

namespace lexdraft::preview {
namespace {

// A wrap width that no line reaches: single-line texts and multi-line texts without a width.
// Qt keeps layout measures in fixed point, which holds up to about 3e7 pixels.
constexpr double kUnbounded = 1e7;
// Baselines of a multi-line text are 5/3 of the text height apart at line spacing factor 1.
constexpr double kLineSpacing = 5.0 / 3.0;

// The result serves as a divisor, so a font that reports no cap height gets 0.7 of its ascent
// instead.
double capHeightOf(const QFont& font) {
  QFontMetricsF metrics(font);
  double cap = metrics.capHeight();
  return cap > 0 ? cap : metrics.ascent() * 0.7;
}

QString toQString(std::u16string_view text) {
  // The size is passed because a view need not end in a zero; QString copies the characters.
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// Design space of a single-line text -> its text space (baseline y = 0, cap height y = 1).
Affine designToTextSpace(double capHeight, double ascent) {
  // y becomes (ascent - y) / capHeight. With ascent 80 and cap height 70, the baseline at 80 goes
  // to 0 and the top of the capitals at 10 goes to 1.
  return {1 / capHeight, 0, 0, -1 / capHeight, 0, ascent / capHeight};
}

QTextCharFormat runFormat(const MTextRunStyle& run, const QString& family, double baseHeight,
                          const FontChooser& fonts) {
  QString runFamily = family;
  if (!run.fontFamily.empty() || !run.fontFile.empty()) {
    runFamily = fonts.family(run.fontFile, run.fontFamily);
  }
  QFont font = FontChooser::designFont(runFamily, run.bold, run.italic || run.obliqueDegrees > 5);
  // The text's base height maps to the design size, so a run twice as high gets twice the pixels.
  double size = kDesignPixelSize * run.height / baseHeight;
  // Qt wants a pixel size above zero and a stretch in percent from 1 to 4000. Clamping before the
  // cast also keeps huge values from overflowing int.
  font.setPixelSize(static_cast<int>(std::clamp(std::round(size), 1.0, 20000.0)));
  font.setStretch(static_cast<int>(std::clamp(std::round(run.widthFactor * 100), 1.0, 4000.0)));
  font.setUnderline(run.underline);
  font.setOverline(run.overline);
  font.setStrikeOut(run.strikeOut);
  QTextCharFormat format;
  format.setFont(font, QTextCharFormat::FontPropertiesAll);
  // Colours by layer and by block follow the entity; others are fixed.
  if (run.colour && (run.colour->rgb || (run.colour->index > 0 && run.colour->index < 256))) {
    std::uint32_t rgb = run.colour->rgb ? onWhitePaper(*run.colour->rgb)
                                        : onWhitePaper(paletteColour(run.colour->index));
    format.setForeground(QColor::fromRgb(rgb));
  }
  return format;
}

}  // namespace

std::vector<Vec2> pictureCorners(const TextPicture& picture, const Affine& toWorld) {
  // In design space y runs down, so bottom is the larger y; the corners go round the box from the
  // lower left of the text.
  const QRectF& b = picture.box;
  return {toWorld.apply({b.left(), b.bottom()}), toWorld.apply({b.right(), b.bottom()}),
          toWorld.apply({b.right(), b.top()}), toWorld.apply({b.left(), b.top()})};
}

TextLayouter::TextLayouter(const Drawing& drawing, const FontChooser& fonts)
    : drawing_(drawing), fonts_(fonts) {}

TextLayouter::StyleFont TextLayouter::styleFont(std::u16string_view styleName) const {
  const TextStyle* style = findStyle(drawing_, styleName.empty() ? u"STANDARD" : styleName);
  StyleFont out;
  out.family = fonts_.familyForStyle(style);
  if (style) {
    out.widthFactor = style->widthFactor > 0 ? style->widthFactor : 1;
    out.obliqueDegrees = style->obliqueDegrees;
    out.fixedHeight = style->fixedHeight;
  }
  return out;
}

std::shared_ptr<const TextPicture> TextLayouter::layOut(const Entity& entity,
                                                        const TextEntity& text) const {
  StyleFont style = styleFont(text.style);
  double height = text.height > 0 ? text.height : style.fixedHeight;
  // The negated test also refuses a height that is not a number.
  if (!(height > 0) || !std::isfinite(height)) return nullptr;
  PlainText plain = resolveTextCodes(text.value);
  if (plain.text.empty()) return nullptr;

  QFont font = FontChooser::designFont(style.family);
  const double cap = capHeightOf(font);
  auto picture = std::make_shared<TextPicture>();
  auto layout = std::make_unique<QTextLayout>(toQString(plain.text), font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  // Without this flag the natural width leaves out spaces at the end, which would shift a text
  // placed by its middle or its end.
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout->setTextOption(option);
  QList<QTextLayout::FormatRange> formats;
  auto addLines = [&](const auto& ranges, bool underline) {
    for (auto [begin, end] : ranges) {
      QTextLayout::FormatRange range;
      // The pairs are begin and end offsets, while Qt wants a start and a length: 3 to 7 becomes 3
      // and 4.
      range.start = static_cast<int>(begin);
      range.length = static_cast<int>(end - begin);
      underline ? range.format.setFontUnderline(true) : range.format.setFontOverline(true);
      formats.append(range);
    }
  };
  addLines(plain.underlined, true);
  addLines(plain.overlined, false);
  layout->setFormats(formats);
  layout->beginLayout();
  QTextLine line = layout->createLine();
  if (line.isValid()) {
    line.setLineWidth(kUnbounded);
    line.setPosition(QPointF(0, 0));
  }
  layout->endLayout();
  if (!line.isValid()) return nullptr;

  const double width = line.naturalTextWidth();
  const double ascent = line.ascent();
  // Measured in cap heights, so the placement does not depend on the design size of the font.
  TextMetrics metrics{width / cap, line.descent() / cap};
  TextPlacementInput in;
  in.first = xy(text.first);
  in.second = xy(text.second);
  in.hasSecond = text.hasSecond;
  in.height = height;
  // Width factor and slant come from the text itself here; the style gives only the family and a
  // fallback height.
  in.widthFactor = text.widthFactor > 0 ? text.widthFactor : 1;
  in.rotationDegrees = text.rotationDegrees;
  in.obliqueDegrees = text.obliqueDegrees;
  in.horizontal = text.horizontal;
  in.vertical = text.vertical;
  in.backward = text.backward;
  in.upsideDown = text.upsideDown;
  TextPlacement placement = placeText(in, metrics);

  // From the right: pixels to cap heights, the text's placement in its plane, then the plane to
  // the entity's coordinates.
  picture->toEntity = ocsToWorld(entity.common.extrusion, text.first.z) * placement.toOcs *
                      designToTextSpace(cap, ascent);
  // From the top of the capitals down to the baseline; descenders lie outside the box.
  picture->box = QRectF(0, ascent - cap, width, cap);
  picture->capHeight = cap;
  picture->lineCount = 1;
  picture->naturalWidth = width;
  picture->layouts.push_back(std::move(layout));
  return picture;
}

std::shared_ptr<const TextPicture> TextLayouter::layOut(const Entity& entity,
                                                        const MTextEntity& text) const {
  StyleFont style = styleFont(text.style);
  double height = text.height > 0 ? text.height : style.fixedHeight;
  if (!(height > 0) || !std::isfinite(height)) return nullptr;
  MTextContent content = parseMText(text.value, height);
  if (content.plainText().empty()) return nullptr;

  QFont font = FontChooser::designFont(style.family);
  const double cap = capHeightOf(font);
  // Height 2.5 with a cap height of 50 pixels gives 0.05 drawing units per pixel.
  const double unitsPerPixel = height / cap;
  const double widthFactor = style.widthFactor;
  // The final transform stretches x by the width factor, so it is divided out here: reference
  // width 100 at 0.05 units and factor 0.8 gives 2500 pixels. Zero means no wrapping.
  double wrapWidth =
      text.referenceWidth > 0 ? text.referenceWidth / (unitsPerPixel * widthFactor) : 0;
  // A width no text fills is as good as none.
  if (!(wrapWidth < kUnbounded)) wrapWidth = 0;
  // A factor of 0.25 or less, or of 4 or more, counts as 1.
  const double spacing =
      text.lineSpacingFactor > 0.25 && text.lineSpacingFactor < 4 ? text.lineSpacingFactor : 1.0;

  // Lines are collected before they are placed, because x can depend on the widest line of the
  // whole text and a baseline on the line before it.
  struct PlacedLine {
    QTextLine line;
    double width;
    double capHeight;  // of the tallest run on the line
    ParagraphAlignment alignment;
  };
  std::vector<PlacedLine> lines;
  auto picture = std::make_shared<TextPicture>();
  for (const MTextParagraph& paragraph : content.paragraphs) {
    QString textOfParagraph;
    QList<QTextLayout::FormatRange> formats;
    std::vector<std::pair<int, double>> runEnds;  // end of each run, its cap height
    for (const MTextRun& run : paragraph.runs) {
      QTextLayout::FormatRange range;
      range.start = static_cast<int>(textOfParagraph.size());
      textOfParagraph += toQString(run.text);
      range.length = static_cast<int>(textOfParagraph.size()) - range.start;
      range.format = runFormat(run.style, style.family, height, fonts_);
      formats.append(range);
      runEnds.emplace_back(range.start + range.length, cap * run.style.height / height);
    }
    auto layout = std::make_unique<QTextLayout>(textOfParagraph, font);
    QTextOption option;
    option.setWrapMode(wrapWidth > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setFormats(formats);
    layout->beginLayout();
    bool any = false;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
      line.setLineWidth(wrapWidth > 0 ? wrapWidth : kUnbounded);
      int from = line.textStart(), to = from + line.textLength();
      double lineCap = 0;
      int runStart = 0;
      for (auto [runEnd, runCap] : runEnds) {
        // A run counts when it shares at least one character with the line; one that only touches
        // the line's start or end does not.
        if (runEnd > from && runStart < to) lineCap = std::max(lineCap, runCap);
        runStart = runEnd;
      }
      lines.push_back(
          {line, line.naturalTextWidth(), lineCap > 0 ? lineCap : cap, paragraph.alignment});
      any = true;
    }
    layout->endLayout();
    // A paragraph that gave no line still takes up one line of the base height.
    if (!any) lines.push_back({QTextLine(), 0, cap, paragraph.alignment});
    // The lines kept above refer into this layout. Moving the pointer leaves the layout where it
    // is, so they can still be positioned below.
    picture->layouts.push_back(std::move(layout));
  }

  double widest = 0;
  for (const PlacedLine& l : lines) widest = std::max(widest, l.width);
  const double frameWidth = wrapWidth > 0 ? wrapWidth : widest;
  double baseline = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    PlacedLine& l = lines[i];
    // The first baseline lies one cap height down, so y = 0 is the top of the text. After that,
    // 2/3 of the previous cap height is the gap and the line's own is added: caps of 60 and 60
    // give 100, caps of 60 and 120 give 160, times the spacing factor.
    baseline += i == 0 ? l.capHeight
                       : spacing * ((kLineSpacing - 1) * lines[i - 1].capHeight + l.capHeight);
    int column = attachmentColumn(text.attachment);
    switch (l.alignment) {
      case ParagraphAlignment::Left:
      case ParagraphAlignment::Justified:
        column = 0;
        break;
      case ParagraphAlignment::Center:
        column = 1;
        break;
      case ParagraphAlignment::Right:
        column = 2;
        break;
      case ParagraphAlignment::ByAttachment:
        break;
    }
    double x = (frameWidth - l.width) * column / 2.0;
    // Qt positions a line by its top, hence the ascent is taken off the baseline.
    if (l.line.isValid()) l.line.setPosition(QPointF(x, baseline - l.line.ascent()));
  }

  picture->capHeight = cap;
  picture->lineCount = static_cast<int>(lines.size());
  picture->naturalWidth = widest;
  picture->box = QRectF(0, 0, frameWidth, baseline);
  Vec2 anchor = attachmentAnchor(text.attachment, frameWidth, baseline);
  Affine rotation;
  // A direction other than zero wins over the rotation angle. It is used as a world direction, so
  // the extrusion plays no part in it.
  if (text.direction && (text.direction->x != 0 || text.direction->y != 0)) {
    rotation = Affine::rotation(std::atan2(text.direction->y, text.direction->x));
  } else {
    Affine ocs = ocsToWorld(entity.common.extrusion);
    // The insertion point is applied unchanged below, so only the turning part of the plane's
    // transform is kept.
    ocs.e = ocs.f = 0;
    rotation = ocs * Affine::rotation(radians(text.rotationDegrees));
  }
  // The tangent grows without bound towards 90 degrees, so the angle is held to 85.
  double slant = std::tan(radians(std::clamp(style.obliqueDegrees, -85.0, 85.0)));
  // From the right: the attachment point moves to the origin, pixels become units with y turned
  // upwards, then come slant, rotation and insertion point. The slant has to precede the rotation,
  // or the letters would lean along the drawing's x axis instead of their own baseline.
  picture->toEntity = Affine::translation(xy(text.insertion)) * rotation * Affine::shear(slant) *
                      Affine::scaling(unitsPerPixel * widthFactor, -unitsPerPixel) *
                      Affine::translation({-anchor.x, -anchor.y});
  return picture;
}

}  // namespace lexdraft::preview
