#include "preview/model/geometry.h"

namespace lexdraft::preview {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
// Segments per full turn: a circle across the whole preview stays within about a pixel.
constexpr int kSegmentsPerTurn = 96;

// Points after `start` along a signed sweep (positive: counter-clockwise), ending exactly at the
// arc's end.
template <class PointAt>
void appendSweep(std::vector<Vec2>& out, double start, double sweep, PointAt pointAt,
                 bool withFirst) {
  if (!std::isfinite(start) || !std::isfinite(sweep)) return;
  int segments = static_cast<int>(std::clamp(std::ceil(std::abs(sweep) / kTurn * kSegmentsPerTurn),
                                             1.0, 1.0 * kSegmentsPerTurn));
  if (withFirst) out.push_back(pointAt(start));
  for (int i = 1; i <= segments; ++i) out.push_back(pointAt(start + sweep * i / segments));
}

// The counter-clockwise sweep from start to end, in (0, 2 pi]: equal angles make a full turn.
double counterClockwiseSweep(double start, double end) {
  double sweep = std::fmod(end - start, kTurn);
  if (sweep <= 1e-12) sweep += kTurn;
  return sweep;
}

}  // namespace

Affine Affine::rotation(double radians) {
  double c = std::cos(radians), s = std::sin(radians);
  return {c, s, -s, c, 0, 0};
}

Affine operator*(const Affine& o, const Affine& i) {
  return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b,       o.a * i.c + o.c * i.d,
          o.b * i.c + o.d * i.d, o.a * i.e + o.c * i.f + o.e, o.b * i.e + o.d * i.f + o.f};
}

bool isDefaultExtrusion(Vec3 n) {
  return std::abs(n.x) < 1e-12 && std::abs(n.y) < 1e-12 && n.z > 0;
}

Affine ocsToWorld(Vec3 n, double elevation) {
  double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (!(len > 1e-12) || !std::isfinite(len)) return Affine::translation({0, 0});
  n = {n.x / len, n.y / len, n.z / len};
  // The arbitrary axis algorithm: the OCS x axis is perpendicular to the world's y or z axis.
  Vec3 ax;
  if (std::abs(n.x) < 1.0 / 64 && std::abs(n.y) < 1.0 / 64) {
    ax = {n.z, 0, -n.x};  // (0, 1, 0) x n
  } else {
    ax = {-n.y, n.x, 0};  // (0, 0, 1) x n
  }
  double axLen = std::sqrt(ax.x * ax.x + ax.y * ax.y + ax.z * ax.z);
  ax = {ax.x / axLen, ax.y / axLen, ax.z / axLen};
  Vec3 ay = {n.y * ax.z - n.z * ax.y, n.z * ax.x - n.x * ax.z, n.x * ax.y - n.y * ax.x};
  return {ax.x, ax.y, ay.x, ay.y, elevation * n.x, elevation * n.y};
}

void appendArc(std::vector<Vec2>& out, Vec2 center, double radius, double start, double end) {
  appendSweep(
      out, start, counterClockwiseSweep(start, end),
      [&](double t) {
        return Vec2{center.x + radius * std::cos(t), center.y + radius * std::sin(t)};
      },
      true);
}

void appendEllipseArc(std::vector<Vec2>& out, Vec2 center, Vec2 majorAxis, Vec2 minorAxis,
                      double startParameter, double endParameter) {
  appendSweep(
      out, startParameter, counterClockwiseSweep(startParameter, endParameter),
      [&](double t) {
        double c = std::cos(t), s = std::sin(t);
        return Vec2{center.x + c * majorAxis.x + s * minorAxis.x,
                    center.y + c * majorAxis.y + s * minorAxis.y};
      },
      true);
}

BulgeArc bulgeArc(Vec2 from, Vec2 to, double bulge) {
  Vec2 chord = to - from;
  Vec2 middle = 0.5 * (from + to);
  // The center lies on the chord's perpendicular bisector, (1 - b^2) / 4b chords away.
  double k = (1 - bulge * bulge) / (4 * bulge);
  BulgeArc arc;
  arc.center = {middle.x - k * chord.y, middle.y + k * chord.x};
  arc.radius = length(chord) * (1 + bulge * bulge) / (4 * std::abs(bulge));
  arc.startAngle = std::atan2(from.y - arc.center.y, from.x - arc.center.x);
  arc.endAngle = std::atan2(to.y - arc.center.y, to.x - arc.center.x);
  arc.clockwise = bulge < 0;
  return arc;
}

std::vector<Vec2> flattenBulges(const std::vector<BulgeVertex>& vertices, bool closed) {
  std::vector<Vec2> out;
  const std::size_t n = vertices.size();
  if (n == 0) return out;
  out.reserve(n + 1);
  out.push_back(vertices[0].point);
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const BulgeVertex& v = vertices[i];
    Vec2 to = vertices[(i + 1) % n].point;
    double b = v.bulge;
    // A bulge that makes no arc (zero, absurd, or between coincident points) is a straight line.
    if (std::abs(b) < 1e-9 || !std::isfinite(b) || std::abs(b) > 1e6 ||
        length(to - v.point) < 1e-12) {
      out.push_back(to);
      continue;
    }
    BulgeArc arc = bulgeArc(v.point, to, b);
    double sweep = 4 * std::atan(b);  // signed included angle
    appendSweep(
        out, arc.startAngle, sweep,
        [&](double t) {
          return Vec2{arc.center.x + arc.radius * std::cos(t),
                      arc.center.y + arc.radius * std::sin(t)};
        },
        false);
    out.back() = to;  // exact end, whatever the rounding
  }
  return out;
}

}  // namespace lexdraft::preview
