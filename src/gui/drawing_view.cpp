#include "gui/drawing_view.h"

#include <QGraphicsItem>
#include <QStyleOptionGraphicsItem>
#include <QWheelEvent>
#include <cmath>

#include "preview/renderer.h"

namespace lexdraft::gui {
namespace {

// How far the view zooms in and out, from the zoom at which the whole drawing fits.
constexpr double kMostZoomIn = 1e5;
constexpr double kMostZoomOut = 0.05;
constexpr double kWheelStep = 1.25;  // per notch of the wheel

QRectF worldRect(const preview::Bounds& b) {
  if (b.empty()) return QRectF(-0.5, -0.5, 1, 1);
  // A drawing that is a single line or point still gets an area.
  double w = std::max(b.width(), 1e-9), h = std::max(b.height(), 1e-9);
  return QRectF(b.minX, b.minY, w, h);
}

}  // namespace

// The drawing as one item in world coordinates; the view's transform turns y upward.
class DrawingView::SceneItem : public QGraphicsItem {
 public:
  explicit SceneItem(std::shared_ptr<const preview::Scene> scene)
      : scene_(std::move(scene)), bounds_(worldRect(scene_->extents)) {
    setFlag(ItemUsesExtendedStyleOption);
  }

  QRectF boundingRect() const override { return bounds_; }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) override {
    const QTransform toDevice = painter->worldTransform();
    const QRectF visible = toDevice.mapRect(option->exposedRect);
    painter->save();
    painter->resetTransform();
    preview::Affine map{toDevice.m11(), toDevice.m12(), toDevice.m21(),
                        toDevice.m22(), toDevice.dx(),  toDevice.dy()};
    preview::paintSceneItems(*scene_, *painter, map, 1.0, visible);
    painter->restore();
  }

 private:
  std::shared_ptr<const preview::Scene> scene_;
  QRectF bounds_;
};

DrawingView::DrawingView(QWidget* parent) : QGraphicsView(parent) {
  setScene(&graphics_);
  setBackgroundBrush(Qt::white);
  setDragMode(ScrollHandDrag);
  setTransformationAnchor(AnchorUnderMouse);
  setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
}

DrawingView::~DrawingView() {
  // The scene goes first, while this is still a whole view: letting it go moves the scroll bars,
  // and whoever follows this view must not hear of it from a view half torn down.
  blockSignals(true);
  setScene(nullptr);
}

void DrawingView::setDrawing(std::shared_ptr<const preview::Scene> scene) {
  graphics_.clear();
  scene_ = std::move(scene);
  item_ = new SceneItem(scene_);
  graphics_.addItem(item_);
  // Room to pan past the drawing's edges.
  QRectF bounds = item_->boundingRect();
  double room = std::max(bounds.width(), bounds.height());
  graphics_.setSceneRect(bounds.adjusted(-room, -room, room, room));
  fitDrawing();
}

void DrawingView::clearDrawing() {
  graphics_.clear();
  item_ = nullptr;
  scene_.reset();
}

void DrawingView::fitDrawing() {
  if (!item_) return;
  resetTransform();
  // y upward, as in the drawing.
  scale(1, -1);
  QRectF bounds = item_->boundingRect();
  double margin = 0.03 * std::max(bounds.width(), bounds.height());
  fitInView(bounds.adjusted(-margin, -margin, margin, margin), Qt::KeepAspectRatio);
  keepFitted_ = true;
  emit viewMoved();
}

double DrawingView::zoom() const {
  return std::abs(transform().m11());
}

QPointF DrawingView::centreOfView() const {
  return mapToScene(viewport()->rect().center());
}

void DrawingView::showArea(const preview::Bounds& area) {
  if (area.empty() || !item_) return;
  QRectF rect = worldRect(area);
  double wanted = viewport()->width() / 3.0 / std::max(rect.width(), rect.height() * 2);
  if (wanted > 0 && std::isfinite(wanted)) zoomBy(wanted / zoom());
  centerOn(rect.center());
  keepFitted_ = false;
  emit viewMoved();
}

void DrawingView::follow(const DrawingView& other) {
  if (!item_) return;
  setTransform(other.transform());
  centerOn(other.centreOfView());
  keepFitted_ = other.keepFitted_;
}

void DrawingView::zoomBy(double factor) {
  if (!item_ || !(factor > 0)) return;
  QRectF bounds = item_->boundingRect();
  QSize room = viewport()->size();
  double fit = std::min(room.width() / bounds.width(), room.height() / bounds.height());
  double target = std::clamp(zoom() * factor, fit * kMostZoomOut, fit * kMostZoomIn);
  factor = target / zoom();
  if (std::isfinite(factor) && factor > 0) scale(factor, factor);
}

void DrawingView::wheelEvent(QWheelEvent* event) {
  double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return;
  zoomBy(std::pow(kWheelStep, notches));
  keepFitted_ = false;
  emit viewMoved();
  event->accept();
}

void DrawingView::mousePressEvent(QMouseEvent* event) {
  keepFitted_ = false;
  QGraphicsView::mousePressEvent(event);
}

void DrawingView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  if (keepFitted_) fitDrawing();
}

void DrawingView::scrollContentsBy(int dx, int dy) {
  QGraphicsView::scrollContentsBy(dx, dy);
  emit viewMoved();
}

}  // namespace lexdraft::gui
