// Arcs from bulges, the object coordinate system, splines and affine maps against hand-worked
// values.
#include <gtest/gtest.h>

#include "preview/model/geometry.h"
#include "preview/model/spline.h"

namespace lexdraft::preview {
namespace {

constexpr double kPi = std::numbers::pi;

void expectNear(Vec2 actual, Vec2 expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "y=" << actual.y;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "x=" << actual.x;
}

TEST(BulgeArc, CentreRadiusAndDirectionFromTheBulge) {
  struct Case {
    Vec2 from, to;
    double bulge;
    Vec2 centre;
    double radius;
    bool clockwise;
  };
  const double quarter = std::tan(kPi / 8);  // a 90 degree arc
  const Case cases[] = {
      // A half circle counter-clockwise from left to right passes below the chord.
      {{0, 0}, {2, 0}, 1, {1, 0}, 1, false},
      {{0, 0}, {2, 0}, -1, {1, 0}, 1, true},
      // A quarter circle about the origin.
      {{1, 0}, {0, 1}, quarter, {0, 0}, 1, false},
      {{0, 1}, {1, 0}, -quarter, {0, 0}, 1, true},
      // Three quarters: the centre lies on the other side of the chord.
      {{1, 0}, {0, -1}, std::tan(3 * kPi / 8), {0, 0}, 1, false},
  };
  for (const Case& c : cases) {
    BulgeArc arc = bulgeArc(c.from, c.to, c.bulge);
    expectNear(arc.center, c.centre);
    EXPECT_NEAR(arc.radius, c.radius, 1e-9);
    EXPECT_EQ(arc.clockwise, c.clockwise);
  }
}

TEST(BulgeArc, FlattenedPolylinePointsLieOnTheArcAndKeepTheVertices) {
  // A slot: two straight sides joined by half circles of radius 1.
  std::vector<BulgeVertex> slot = {{{0, 0}, 0}, {{4, 0}, 1}, {{4, 2}, 0}, {{0, 2}, 1}};
  std::vector<Vec2> points = flattenBulges(slot, true);
  expectNear(points.front(), {0, 0});
  expectNear(points.back(), {0, 0});
  bool passedRightmost = false, passedLeftmost = false;
  for (Vec2 p : points) {
    if (p.x > 4) {
      EXPECT_NEAR(length(p - Vec2{4, 1}), 1, 1e-9);
    }
    if (p.x < 0) {
      EXPECT_NEAR(length(p - Vec2{0, 1}), 1, 1e-9);
    }
    passedRightmost |= length(p - Vec2{5, 1}) < 1e-9;
    passedLeftmost |= length(p - Vec2{-1, 1}) < 1e-9;
    EXPECT_GE(p.x, -1 - 1e-9);
    EXPECT_LE(p.x, 5 + 1e-9);
  }
  EXPECT_TRUE(passedRightmost);
  EXPECT_TRUE(passedLeftmost);
  // The vertices themselves are kept exactly.
  for (Vec2 vertex : {Vec2{4, 0}, Vec2{4, 2}, Vec2{0, 2}}) {
    EXPECT_TRUE(std::any_of(points.begin(), points.end(),
                            [&](Vec2 p) { return length(p - vertex) < 1e-12; }));
  }
}

TEST(BulgeArc, AbsurdBulgesAndCoincidentPointsAreStraight) {
  for (double bulge : {std::nan(""), double(INFINITY), 1e300}) {
    std::vector<Vec2> points = flattenBulges({{{0, 0}, bulge}, {{1, 0}, 0}}, false);
    ASSERT_EQ(points.size(), 2u);
    expectNear(points[1], {1, 0});
  }
  EXPECT_EQ(flattenBulges({{{1, 1}, 0.5}, {{1, 1}, 0}}, false).size(), 2u);
}

TEST(Arc, CounterClockwiseAcrossZeroAndFullTurns) {
  std::vector<Vec2> across;
  appendArc(across, {0, 0}, 2, radians(350), radians(10));
  expectNear(across.front(), {2 * std::cos(radians(350)), 2 * std::sin(radians(350))});
  expectNear(across.back(), {2 * std::cos(radians(10)), 2 * std::sin(radians(10))});
  for (Vec2 p : across) EXPECT_GT(p.x, 1.9);  // the short way, through angle 0
  std::vector<Vec2> circle;
  appendArc(circle, {1, 1}, 1, 0, 2 * kPi);
  expectNear(circle.front(), circle.back());
  EXPECT_GT(circle.size(), 40u);
}

TEST(Ocs, ExtrusionDownwardsMirrorsX) {
  Affine m = ocsToWorld({0, 0, -1});
  expectNear(m.apply({1, 2}), {-1, 2});
  EXPECT_LT(m.determinant(), 0);
  expectNear(ocsToWorld({0, 0, 1}).apply({3, 4}), {3, 4});
  expectNear(ocsToWorld({0, 0, 5}).apply({3, 4}), {3, 4});  // not a unit vector
  // A plane that is not the world's x-y plane: its x axis is horizontal, (-ny, nx)/|..|.
  Affine tilted = ocsToWorld({1, 0, 0});
  expectNear(tilted.apply({1, 0}), {0, 1});
  expectNear(tilted.apply({0, 1}), {0, 0});  // the OCS y axis is the world's z
}

TEST(Affine, ComposesRightToLeft) {
  Affine m = Affine::translation({10, 0}) * Affine::rotation(kPi / 2) * Affine::scaling(2, 3);
  expectNear(m.apply({1, 1}), {10 - 3, 2});
  EXPECT_NEAR(m.determinant(), 6, 1e-12);
  expectNear(Affine::shear(0.5).apply({0, 2}), {1, 2});
}

TEST(Spline, DegreeOneIsTheControlPolygon) {
  SplineData s;
  s.degree = 1;
  s.controlPoints = {{0, 0}, {1, 1}, {2, 0}};
  s.knots = {0, 0, 1, 2, 2};
  for (Vec2 p : flattenSpline(s)) EXPECT_NEAR(p.y, p.x <= 1 ? p.x : 2 - p.x, 1e-9);
}

TEST(Spline, QuadraticMidpointAndRationalCircle) {
  std::vector<double> bezierKnots = {0, 0, 0, 1, 1, 1};
  std::vector<Vec2> control = {{0, 0}, {1, 2}, {2, 0}};
  expectNear(deBoor(2, bezierKnots, control, {}, 0.5), {1, 1});
  // A quarter circle as a rational quadratic: weights 1, cos 45, 1.
  std::vector<Vec2> quarter = {{1, 0}, {1, 1}, {0, 1}};
  std::vector<double> weights = {1, std::sqrt(0.5), 1};
  for (double t : {0.1, 0.3, 0.5, 0.8}) {
    EXPECT_NEAR(length(deBoor(2, bezierKnots, quarter, weights, t)), 1, 1e-12);
  }
  SplineData s;
  s.degree = 2;
  s.controlPoints = quarter;
  s.weights = weights;
  s.knots = bezierKnots;
  std::vector<Vec2> points = flattenSpline(s);
  expectNear(points.front(), {1, 0});
  expectNear(points.back(), {0, 1}, 1e-6);
}

TEST(Spline, BadKnotsFitPointsAndTooFewPoints) {
  SplineData wrongKnots;
  wrongKnots.degree = 3;
  wrongKnots.controlPoints = {{0, 0}, {1, 1}, {2, 1}, {3, 0}};
  wrongKnots.knots = {0, 1};  // replaced by clamped uniform knots: ends on the end points
  std::vector<Vec2> points = flattenSpline(wrongKnots);
  expectNear(points.front(), {0, 0});
  expectNear(points.back(), {3, 0}, 1e-6);

  SplineData fit;
  fit.fitPoints = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
  points = flattenSpline(fit);
  for (Vec2 f : fit.fitPoints) {
    EXPECT_TRUE(
        std::any_of(points.begin(), points.end(), [&](Vec2 p) { return length(p - f) < 1e-9; }));
  }

  SplineData few;
  few.degree = 3;
  few.controlPoints = {{0, 0}, {5, 5}};
  EXPECT_EQ(flattenSpline(few).size(), 2u);
}

}  // namespace
}  // namespace lexdraft::preview
