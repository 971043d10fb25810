// Draws a scene with QPainter, fitted into a page with a margin on white, and writes it as SVG,
// PDF or PNG.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QSize>
#include <optional>
#include <string>

#include "preview/model/output_format.h"
#include "preview/scene.h"

namespace lexdraft::preview {

struct RenderOptions {
  int longSide = 2000;   // pixels of a PNG or SVG along the longer side of the drawing
  double margin = 0.03;  // of the longer side, on every edge
};

// The page for the scene's extents: the longer side as asked, the other by the drawing's shape.
QSize pageSize(const Bounds& extents, const RenderOptions& options);

// World -> page: the extents centred in the target with the margin, y upward.
Affine worldToPage(const Bounds& extents, const QRectF& target, double margin);

// Paints the scene into the target rectangle of the painter's device (white background).
void paintScene(const Scene& scene, QPainter& painter, const QRectF& target,
                const RenderOptions& options);

// Paints the scene's items and marks through the map from world to the painter's device, lines
// lineWidth device pixels wide; items wholly outside visible (device) are passed over. A view
// that zooms and pans paints with this.
void paintSceneItems(const Scene& scene, QPainter& painter, const Affine& worldToDevice,
                     double lineWidth, const QRectF& visible);

// Writes the scene to the file in its format; throws a lexdraft error when it cannot.
void writeScene(const Scene& scene, const std::string& path, const RenderOptions& options);

}  // namespace lexdraft::preview
