// Plane geometry for drawing a drawing: points, affine maps, the object coordinate system of
// entities, and curves flattened to polylines.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace lexdraft::preview {

struct Vec2 {
  double x = 0;
  double y = 0;
};
struct Vec3 {
  double x = 0;
  double y = 0;
  double z = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(double k, Vec2 a) {
  return {k * a.x, k * a.y};
}
inline double length(Vec2 a) {
  return std::hypot(a.x, a.y);
}
inline Vec2 xy(Vec3 p) {
  return {p.x, p.y};
}

inline double degrees(double radians) {
  return radians * 180 / std::numbers::pi;
}
inline double radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

// x' = a x + c y + e, y' = b x + d y + f (the layout of QTransform).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  static Affine translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotation(double radians);
  // x' = x + k y: slanted text.
  static Affine shear(double k) { return {1, 0, k, 1, 0, 0}; }

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  Vec2 applyLinear(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  double determinant() const { return a * d - b * c; }
  // How much the map stretches a length, on average over directions.
  double meanScale() const { return std::sqrt(std::abs(determinant())); }
};

// (outer * inner).apply(p) == outer.apply(inner.apply(p)).
Affine operator*(const Affine& outer, const Affine& inner);

// The object coordinate system of an entity with that extrusion direction, projected onto the
// plane of the world's x and y: OCS x, y -> WCS x, y (the OCS z adds a shift where the extrusion is
// tilted).
Affine ocsToWorld(Vec3 extrusion, double elevation = 0);
// Whether the extrusion is the default (0, 0, 1), so that OCS and WCS coincide.
bool isDefaultExtrusion(Vec3 extrusion);

// Points along an arc of a circle, counter-clockwise from start to end (radians; end is taken past
// start by whole turns). The first and last points are exact.
void appendArc(std::vector<Vec2>& out, Vec2 center, double radius, double start, double end);
// Points along an elliptical arc between two parameters, counter-clockwise; minorAxis is the
// vector to the point at parameter pi/2.
void appendEllipseArc(std::vector<Vec2>& out, Vec2 center, Vec2 majorAxis, Vec2 minorAxis,
                      double startParameter, double endParameter);

// A polyline vertex; bulge is the tangent of a quarter of the arc's included angle to the next
// vertex (0 for a straight segment, negative for clockwise).
struct BulgeVertex {
  Vec2 point;
  double bulge = 0;
};
// The points of a polyline with bulges, arcs flattened; closed adds the segment back to the start.
std::vector<Vec2> flattenBulges(const std::vector<BulgeVertex>& vertices, bool closed);

// The arc between two points with that bulge: center, radius and the angles at the two ends.
struct BulgeArc {
  Vec2 center;
  double radius = 0;
  double startAngle = 0;  // radians, at the first point
  double endAngle = 0;    // radians, at the second point
  bool clockwise = false;
};
BulgeArc bulgeArc(Vec2 from, Vec2 to, double bulge);

// Axis-aligned bounds of a set of points; empty until a point is added.
struct Bounds {
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;

  bool empty() const { return minX > maxX; }
  void add(Vec2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  double width() const { return empty() ? 0 : maxX - minX; }
  double height() const { return empty() ? 0 : maxY - minY; }
};

}  // namespace lexdraft::preview
