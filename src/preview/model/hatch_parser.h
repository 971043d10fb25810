// HATCH boundaries. The same group codes mean different things in the boundary paths, the pattern
// definition and the seed points, so the hatch is read with a small state machine.
#pragma once

#include <vector>

#include "group_reader.h"
#include "preview/model/drawing.h"

namespace lexdraft::preview {

class HatchParser {
 public:
  void take(int code, std::string_view value);
  // The hatch with its loops flattened (OCS).
  HatchEntity finish();

 private:
  enum class Part { Head, PathHeader, PolylinePath, Edges, AfterPaths };
  enum class EdgeType { None, Line, Arc, Ellipse, Spline };

  void startPath(int flags);
  void finishPath();
  void finishEdge();
  void takePolylineVertex(int code, double v);
  void takeEdge(int code, double v);

  HatchEntity hatch_;
  Part part_ = Part::Head;
  int pathsLeft_ = 0;
  // The path being read.
  bool polylinePath_ = false;
  bool closedPolyline_ = true;
  int itemsLeft_ = 0;  // vertices or edges
  std::vector<BulgeVertex> vertices_;
  std::vector<Vec2> loop_;
  // The edge being read.
  EdgeType edge_ = EdgeType::None;
  Vec2 p1_, p2_;
  double radius_ = 0, ratio_ = 1, startAngle_ = 0, endAngle_ = 0;
  bool counterClockwise_ = true;
  SplineData spline_;
  bool splineFitCountSeen_ = false;
};

}  // namespace lexdraft::preview
