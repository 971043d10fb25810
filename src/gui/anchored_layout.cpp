/*
 * Places widgets from their design rectangles and the window's growth. Adding a widget records its
 * present geometry and edge shares; each setGeometry call then works out every place afresh from
 * those, so rounding errors do not build up over repeated resizes.
 */
#include "anchored_layout.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace lexdraft::gui {
namespace {

int share(double part, int growth) {
  return static_cast<int>(std::lround(part * growth));
}

}  // namespace

// Each edge moves on its own, and the size is what remains between them. With x 10, width 100,
// left share 0.5, right share 1 and 40 pixels of growth, left becomes 30 and right 150, so the
// width is 120. Edges that cross give a size of zero, not a negative one.
QRect anchoredPlace(QRect design, Edges edges, QSize grownBy) {
  const int dw = grownBy.width();
  const int dh = grownBy.height();
  const int left = design.x() + share(edges.left, dw);
  const int top = design.y() + share(edges.top, dh);
  const int right = design.x() + design.width() + share(edges.right, dw);
  const int bottom = design.y() + design.height() + share(edges.bottom, dh);
  return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

AnchoredLayout::AnchoredLayout(QWidget* owner, QSize designSize)
    : QLayout(owner), design_(designSize) {
  setContentsMargins(0, 0, 0, 0);
}

AnchoredLayout::~AnchoredLayout() {
  // The layout owns its items, but deleting a widget's item leaves the widget itself to its
  // parent.
  for (Anchored& anchored : items_) delete anchored.item;
}

// Set the widget's geometry before this call, since it is read once, here.
void AnchoredLayout::add(QWidget* widget, Edges edges) {
  addChildWidget(widget);
  items_.push_back(Anchored{new QWidgetItem(widget), widget->geometry(), edges});
  invalidate();
}

void AnchoredLayout::addItem(QLayoutItem* item) {
  // Widgets added the plain way stay where they were drawn.
  items_.push_back(Anchored{item, item->geometry(), Edges{}});
}

QLayoutItem* AnchoredLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)].item : nullptr;
}

// The caller takes over the returned item and must delete it; the widget is not moved.
QLayoutItem* AnchoredLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = items_[static_cast<std::size_t>(index)].item;
  items_.erase(items_.begin() + index);
  return item;
}

void AnchoredLayout::setGeometry(const QRect& area) {
  QLayout::setGeometry(area);
  // Design places are in the owner's coordinates, whatever its frame or title takes of them.
  const QSize size = parentWidget() != nullptr ? parentWidget()->size() : area.size();
  // Below the design size growth counts as zero, so places never shrink under their design.
  const QSize grownBy(std::max(0, size.width() - design_.width()),
                      std::max(0, size.height() - design_.height()));
  for (const Anchored& anchored : items_) {
    const QRect place = anchoredPlace(anchored.design, anchored.edges, grownBy);
    // Straight to the widget: a layout item would hold it to its size hints.
    if (QWidget* widget = anchored.item->widget())
      widget->setGeometry(place);
    else
      anchored.item->setGeometry(place);
  }
}

}  // namespace lexdraft::gui
