// DrawingView: one drawing's preview in a view that zooms with the wheel (about the pointer),
// pans when dragged and fits the whole drawing on demand.
#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <memory>

#include "preview/scene.h"

namespace lexdraft::gui {

class DrawingView : public QGraphicsView {
  Q_OBJECT
 public:
  explicit DrawingView(QWidget* parent);
  ~DrawingView() override;

  // Shows the scene and fits it into the view.
  void setDrawing(std::shared_ptr<const preview::Scene> scene);
  // Lets the scene go: the view shows nothing.
  void clearDrawing();
  const preview::Scene* drawing() const { return scene_.get(); }
  void fitDrawing();
  // Centres on an area of the drawing (world coordinates), zoomed so that it takes about a third
  // of the view's width.
  void showArea(const preview::Bounds& area);
  // View pixels per drawing unit.
  double zoom() const;
  // The point of the drawing (world coordinates, y up) at the view's centre.
  QPointF centreOfView() const;
  // Takes another view's zoom and centre.
  void follow(const DrawingView& other);

 signals:
  // The zoom or the part of the drawing shown changed.
  void viewMoved();

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  class SceneItem;
  void zoomBy(double factor);

  // Until the user zooms or pans, the whole drawing stays fitted as the view changes size.
  bool keepFitted_ = true;

  QGraphicsScene graphics_;
  SceneItem* item_ = nullptr;
  std::shared_ptr<const preview::Scene> scene_;
};

}  // namespace lexdraft::gui
