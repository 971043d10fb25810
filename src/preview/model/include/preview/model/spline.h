// Splines as polylines.
#pragma once

#include <vector>

#include "preview/model/geometry.h"

namespace lexdraft::preview {

struct SplineData {
  int degree = 3;
  bool closed = false;
  std::vector<double> knots;
  std::vector<double> weights;  // one per control point, or none (all 1)
  std::vector<Vec2> controlPoints;
  std::vector<Vec2> fitPoints;
};

// The curve of the control points (de Boor, rational when weighted), or a smooth curve through the
// fit points when there are no control points. A knot vector of the wrong length is replaced by a
// clamped uniform one; too few points for the degree give the control polygon.
std::vector<Vec2> flattenSpline(const SplineData& spline);

// The point at parameter t of a B-spline of that degree (knots: control points + degree + 1).
Vec2 deBoor(int degree, const std::vector<double>& knots, const std::vector<Vec2>& control,
            const std::vector<double>& weights, double t);

}  // namespace lexdraft::preview
