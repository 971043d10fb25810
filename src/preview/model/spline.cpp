/*
 * Turns a spline into a list of points to be joined by straight lines. Control points take
 * precedence: flattenSpline settles the degree, knots and weights, then calls deBoor at evenly
 * spaced parameters. Without control points the curve is run through the fit points instead.
 * Unusable knots or weights are replaced or dropped rather than reported, so the checks in
 * flattenSpline must come before the first deBoor call.
 */
#include "preview/model/spline.h"

#include <algorithm>

namespace lexdraft::preview {
namespace {

constexpr int kSamplesPerSpan = 12;
// Also sizes the fixed array in deBoor, which holds degree + 1 entries; flattenSpline clamps the
// degree to this.
constexpr int kMaxDegree = 11;
// A spline beyond this many control points is drawn as its control polygon: cheap and near.
constexpr std::size_t kMaxControlPoints = 200000;

// Needs count > degree, or the subtraction wraps. The end knots repeat degree + 1 times, so the
// curve starts and ends on its outer control points. Five points of degree 3 give 0 0 0 0 1 2 2 2
// 2, which is 5 + 3 + 1 knots.
std::vector<double> clampedUniformKnots(std::size_t count, int degree) {
  std::vector<double> knots;
  const std::size_t spans = count - degree;
  for (int i = 0; i <= degree; ++i) knots.push_back(0);
  for (std::size_t i = 1; i < spans; ++i) knots.push_back(static_cast<double>(i));
  for (int i = 0; i <= degree; ++i) knots.push_back(static_cast<double>(spans));
  return knots;
}

bool validKnots(const std::vector<double>& knots, std::size_t count, int degree) {
  if (knots.size() != count + degree + 1) return false;
  for (std::size_t i = 1; i < knots.size(); ++i) {
    // The negated comparison also rejects NaN, which a plain less-than would let through.
    if (!(knots[i] >= knots[i - 1]) || !std::isfinite(knots[i])) return false;
  }
  // The curve's domain runs from knots[degree] to knots[count]; if that has no length there is
  // nothing to sample.
  return knots[count] > knots[degree];
}

// Centripetal Catmull-Rom through the points: the curve passes every fit point.
std::vector<Vec2> throughPoints(const std::vector<Vec2>& p, bool closed) {
  const std::size_t n = p.size();
  if (n < 3) return p;
  std::vector<Vec2> out;
  out.reserve(n * kSamplesPerSpan);
  const std::size_t spans = closed ? n : n - 1;
  auto at = [&](std::ptrdiff_t i) {
    // Adding n before the second remainder brings the index -1 round to n - 1, the neighbour
    // before the first point.
    if (closed) return p[static_cast<std::size_t>((i % static_cast<std::ptrdiff_t>(n) + n) % n)];
    // An open curve repeats its end points as the missing neighbours.
    return p[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, n - 1))];
  };
  out.push_back(p[0]);
  for (std::size_t s = 0; s < spans; ++s) {
    auto i = static_cast<std::ptrdiff_t>(s);
    Vec2 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // Starts at 1 because t = 0 is the point already added by the span before. At t = 1 the
    // polynomial reduces to p2, so four open points give 1 + 3 * 12 = 37 points, the given ones
    // among them.
    for (int k = 1; k <= kSamplesPerSpan; ++k) {
      double t = static_cast<double>(k) / kSamplesPerSpan;
      double t2 = t * t, t3 = t2 * t;
      out.push_back(
          0.5 * Vec2{2 * p1.x + (-p0.x + p2.x) * t + (2 * p0.x - 5 * p1.x + 4 * p2.x - p3.x) * t2 +
                         (-p0.x + 3 * p1.x - 3 * p2.x + p3.x) * t3,
                     2 * p1.y + (-p0.y + p2.y) * t + (2 * p0.y - 5 * p1.y + 4 * p2.y - p3.y) * t2 +
                         (-p0.y + 3 * p1.y - 3 * p2.y + p3.y) * t3});
    }
  }
  return out;
}

}  // namespace

// Evaluates one point by repeated blending of the p + 1 control points that act on the span
// holding t. Needs p no greater than kMaxDegree, more than p control points and control.size() + p
// + 1 knots; none of this is checked here.
Vec2 deBoor(int p, const std::vector<double>& knots, const std::vector<Vec2>& control,
            const std::vector<double>& weights, double t) {
  const std::size_t n = control.size();
  // The span k with knots[k] <= t < knots[k + 1], within the curve's domain.
  std::size_t k = static_cast<std::size_t>(p);
  while (k + 1 < n && t >= knots[k + 1]) ++k;
  // Any other number of weights, an empty list included, means a plain spline with every weight 1.
  const bool rational = weights.size() == n;
  struct Homogeneous {
    double x, y, w;
  };
  Homogeneous d[kMaxDegree + 1];
  for (int j = 0; j <= p; ++j) {
    std::size_t i = k - p + j;
    double w = rational ? weights[i] : 1.0;
    d[j] = {control[i].x * w, control[i].y * w, w};
  }
  for (int r = 1; r <= p; ++r) {
    // Runs downwards because d[j] is overwritten from d[j - 1], which must still hold the value of
    // the previous round.
    for (int j = p; j >= r; --j) {
      std::size_t i = k - p + j;
      double denominator = knots[i + p - r + 1] - knots[i];
      // Repeated knots make the denominator zero; alpha 0 then keeps d[j - 1] instead of dividing
      // by zero.
      double alpha = denominator > 0 ? (t - knots[i]) / denominator : 0;
      d[j] = {(1 - alpha) * d[j - 1].x + alpha * d[j].x, (1 - alpha) * d[j - 1].y + alpha * d[j].y,
              (1 - alpha) * d[j - 1].w + alpha * d[j].w};
    }
  }
  double w = d[p].w != 0 ? d[p].w : 1;
  return {d[p].x / w, d[p].y / w};
}

std::vector<Vec2> flattenSpline(const SplineData& s) {
  const std::vector<Vec2>& control = s.controlPoints;
  if (control.empty()) return throughPoints(s.fitPoints, s.closed);
  int degree = std::clamp(s.degree, 1, kMaxDegree);
  if (control.size() < static_cast<std::size_t>(degree) + 1 || control.size() > kMaxControlPoints) {
    return control;
  }
  std::vector<double> knots = validKnots(s.knots, control.size(), degree)
                                  ? s.knots
                                  : clampedUniformKnots(control.size(), degree);
  std::vector<double> weights = s.weights;
  if (weights.size() != control.size() ||
      std::any_of(weights.begin(), weights.end(), [](double w) { return !(w > 0); })) {
    // One weight that is zero, negative or NaN drops them all, and deBoor then treats the spline
    // as unweighted.
    weights.clear();
  }
  const double start = knots[degree], end = knots[control.size()];
  const std::size_t spans = control.size() - degree;
  // The samples are spread evenly over the whole domain, not knot span by knot span: five points
  // of degree 3 make 2 spans, 24 steps and 25 points.
  const std::size_t samples = spans * kSamplesPerSpan;
  std::vector<Vec2> out;
  out.reserve(samples + 1);
  for (std::size_t i = 0; i <= samples; ++i) {
    double t = i == samples ? end : start + (end - start) * static_cast<double>(i) / samples;
    // The last parameter belongs to the last span, not past it.
    if (i == samples) t = std::nextafter(end, start);
    out.push_back(deBoor(degree, knots, control, weights, t));
  }
  if (s.closed && !out.empty()) out.push_back(out.front());
  return out;
}

}  // namespace lexdraft::preview
