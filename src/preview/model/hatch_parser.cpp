/*
 * Builds a hatch from groups fed one at a time to take(), in file order. part_ says how a code is
 * read, and moves from the head through each path to the data after the paths. Polyline paths
 * collect bulge vertices, while edge paths collect one edge at a time and join its points to
 * loop_. finishPath() turns either kind into a loop of the hatch and counts the path off. finish()
 * comes last, once, because it moves the hatch out.
 */
#include "hatch_parser.h"

namespace lexdraft::preview {
namespace {

// Hostile counts cannot make the parser wait for millions of items.
constexpr int kMaxItems = 1 << 20;

// Groups that come only after the boundary paths: pattern and seed point data.
bool endsPaths(int code) {
  switch (code) {
    case 41:
    case 47:
    case 52:
    case 75:
    case 76:
    case 77:
    case 78:
    case 98:
    case 450:
      return true;
    default:
      return false;
  }
}

int count(double v) {
  // Fractions are cut, so 2.7 gives 2. A number of 1048576 or more gives 0 rather than the limit,
  // and a path count like that leaves the hatch without loops.
  return v > 0 && v < kMaxItems ? static_cast<int>(v) : 0;
}

void appendJoined(std::vector<Vec2>& loop, const std::vector<Vec2>& piece) {
  // Consecutive edges share their end points: the shared one is kept once.
  std::size_t from = 0;
  // Edges (0,0)-(5,0) and (5,0)-(5,5) give three points, not four. Where the ends do not meet,
  // both points stay and a straight segment bridges the gap.
  if (!loop.empty() && !piece.empty() && length(loop.back() - piece.front()) < 1e-9) from = 1;
  loop.insert(loop.end(), piece.begin() + static_cast<std::ptrdiff_t>(from), piece.end());
}

}  // namespace

void HatchParser::take(int code, std::string_view value) {
  double v = 0;
  bool numeric = parseDouble(value, v);
  if ((part_ == Part::PolylinePath || part_ == Part::Edges) && endsPaths(code)) {
    finishPath();
    // Overrides what finishPath() chose: with 3 paths announced and a 75 during the second, the
    // third is no longer waited for.
    part_ = Part::AfterPaths;
    return;
  }
  switch (part_) {
    case Part::Head:
      if (code == 70 && numeric) hatch_.solid = asInt(v) & 1;
      if (code == 30 && numeric) hatch_.elevation = v;
      if (code == 91 && numeric) {
        pathsLeft_ = count(v);
        part_ = pathsLeft_ > 0 ? Part::PathHeader : Part::AfterPaths;
      }
      return;
    case Part::PathHeader:
      if (code == 92 && numeric) startPath(asInt(v));
      return;
    case Part::PolylinePath:
      if (code == 73 && numeric) closedPolyline_ = asInt(v) != 0;
      if (code == 93 && numeric) itemsLeft_ = count(v);
      if (numeric) takePolylineVertex(code, v);
      // Source boundary objects, or the next path: this path's geometry is over.
      if (code == 97 && edge_ == EdgeType::Spline && !splineFitCountSeen_) {
        // Newer spline edges count their fit points with 97 too; the next 97 ends the path.
        splineFitCountSeen_ = true;
        return;
      }
      if (code == 97 || code == 92) {
        finishPath();
        // A 92 ends this path and also opens the next, so the same group is used twice. The test
        // of part_ stops it once the announced paths are used up.
        if (code == 92 && part_ == Part::PathHeader && numeric) startPath(asInt(v));
      }
      return;
    case Part::Edges:
      if (code == 93 && numeric && edge_ == EdgeType::None && loop_.empty()) {
        itemsLeft_ = count(v);
        return;
      }
      if (code == 72 && numeric) {
        // An edge has no end mark of its own: the next 72 or the end of the path completes it.
        // This must run before edge_ changes, since edge_ decides how the collected values are
        // read.
        finishEdge();
        int type = asInt(v);
        edge_ = type == 1   ? EdgeType::Line
                : type == 2 ? EdgeType::Arc
                : type == 3 ? EdgeType::Ellipse
                : type == 4 ? EdgeType::Spline
                            : EdgeType::None;
        // Knots, weights and points are appended as they arrive, so those of an earlier spline
        // would otherwise run into this one.
        spline_ = SplineData{};
        splineFitCountSeen_ = false;
        counterClockwise_ = true;
        return;
      }
      if (code == 97 && edge_ == EdgeType::Spline && !splineFitCountSeen_) {
        // Newer spline edges count their fit points with 97 too; the next 97 ends the path.
        splineFitCountSeen_ = true;
        return;
      }
      if (code == 97 || code == 92) {
        finishPath();
        if (code == 92 && part_ == Part::PathHeader && numeric) startPath(asInt(v));
        return;
      }
      if (numeric) takeEdge(code, v);
      return;
    case Part::AfterPaths:
      return;
  }
}

void HatchParser::startPath(int flags) {
  // Bit 2 selects the polyline form: flags 3 give a polyline path, flags 1 an edge path.
  polylinePath_ = (flags & 2) != 0;
  closedPolyline_ = true;
  itemsLeft_ = 0;
  vertices_.clear();
  loop_.clear();
  edge_ = EdgeType::None;
  part_ = polylinePath_ ? Part::PolylinePath : Part::Edges;
}

void HatchParser::takePolylineVertex(int code, double v) {
  if (code == 10) vertices_.push_back({{v, 0}, 0});
  // A 10 opens a vertex and the later groups complete it, so a 20 or 42 before the first 10 has
  // nothing to change.
  if (vertices_.empty()) return;
  if (code == 20) vertices_.back().point.y = v;
  if (code == 42) vertices_.back().bulge = v;
}

void HatchParser::takeEdge(int code, double v) {
  switch (edge_) {
    case EdgeType::Line:
    case EdgeType::Arc:
    case EdgeType::Ellipse:
      if (code == 10) p1_.x = v;
      if (code == 20) p1_.y = v;
      // For a line this is the end point; for an ellipse it is the major axis as a vector from the
      // center.
      if (code == 11) p2_.x = v;
      if (code == 21) p2_.y = v;
      if (code == 40) (edge_ == EdgeType::Arc ? radius_ : ratio_) = v;
      if (code == 50) startAngle_ = v;
      if (code == 51) endAngle_ = v;
      if (code == 73) counterClockwise_ = asInt(v) != 0;
      return;
    case EdgeType::Spline:
      if (code == 94) spline_.degree = asInt(v);
      if (code == 40) spline_.knots.push_back(v);
      if (code == 42) spline_.weights.push_back(v);
      if (code == 10) spline_.controlPoints.push_back({v, 0});
      if (code == 20 && !spline_.controlPoints.empty()) spline_.controlPoints.back().y = v;
      if (code == 11) spline_.fitPoints.push_back({v, 0});
      if (code == 21 && !spline_.fitPoints.empty()) spline_.fitPoints.back().y = v;
      return;
    case EdgeType::None:
      return;
  }
}

void HatchParser::finishEdge() {
  std::vector<Vec2> piece;
  switch (edge_) {
    case EdgeType::None:
      return;
    case EdgeType::Line:
      piece = {p1_, p2_};
      break;
    case EdgeType::Arc:
    case EdgeType::Ellipse: {
      // A clockwise edge stores its angles mirrored: the arc runs clockwise from -start to -end.
      double start = radians(startAngle_), end = radians(endAngle_);
      Vec2 major = edge_ == EdgeType::Arc ? Vec2{radius_, 0} : p2_;
      double r = edge_ == EdgeType::Arc ? 1 : ratio_;
      // The major axis turned a quarter counter-clockwise and scaled by the ratio: (4, 0) with
      // ratio 0.5 gives (0, 2). An arc uses ratio 1, which makes a circle.
      Vec2 minor = r * Vec2{-major.y, major.x};
      if (edge_ == EdgeType::Ellipse) {
        // Ellipse edges store parameters as angles of the circle the ellipse is squashed from.
        start = std::atan2(std::sin(start), std::cos(start));
        end = std::atan2(std::sin(end), std::cos(end));
        if (endAngle_ - startAngle_ >= 360 - 1e-9) end = start + 2 * std::numbers::pi;
      } else if (endAngle_ - startAngle_ >= 360 - 1e-9) {
        end = start + 2 * std::numbers::pi;
      }
      if (counterClockwise_) {
        appendEllipseArc(piece, p1_, major, minor, start, end);
      } else {
        appendEllipseArc(piece, p1_, major, minor, -end, -start);
        // The points were made counter-clockwise; reversing them makes the edge run from its start
        // to its end, which appendJoined() needs to find the shared point.
        std::reverse(piece.begin(), piece.end());
      }
      break;
    }
    case EdgeType::Spline:
      piece = flattenSpline(spline_);
      break;
  }
  appendJoined(loop_, piece);
  edge_ = EdgeType::None;
}

void HatchParser::finishPath() {
  if (polylinePath_) {
    loop_ = flattenBulges(vertices_, closedPolyline_);
  } else {
    finishEdge();
  }
  // A path of fewer than two points adds no loop but still counts as one of the announced paths.
  if (loop_.size() >= 2) hatch_.loops.push_back(std::move(loop_));
  // The vector may have been moved from, and clear() gives it a known state again.
  loop_.clear();
  vertices_.clear();
  part_ = --pathsLeft_ > 0 ? Part::PathHeader : Part::AfterPaths;
}

HatchEntity HatchParser::finish() {
  // The last path may still be open when the groups run out, and would be lost without this.
  if (part_ == Part::PolylinePath || part_ == Part::Edges) finishPath();
  return std::move(hatch_);
}

}  // namespace lexdraft::preview
