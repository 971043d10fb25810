// One entity record (its 0 group to the next) read into the entity model. Unknown types and
// malformed values are passed over; the parser never fails.
#pragma once

#include <memory>
#include <string_view>

#include "drawing_text.h"
#include "preview/model/drawing.h"

namespace lexdraft::preview {

// What a record is to the loader, which joins POLYLINE/VERTEX/SEQEND and INSERT/ATTRIB/SEQEND.
enum class RecordKind { Skipped, Drawn, Polyline, Vertex, Insert, Attribute, SequenceEnd };

struct PolylineHeader {
  int flags = 0;  // group 70
  int meshColumns = 0, meshRows = 0;
};

struct VertexRecord {
  Vec3 point;
  double bulge = 0;
  int flags = 0;
  int faceIndices[4] = {0, 0, 0, 0};
};

struct EntityRecord {
  RecordKind kind = RecordKind::Skipped;
  bool paperSpace = false;
  bool invisible = false;   // group 60
  std::u16string owner;     // group 330, the owning block record
  Entity entity;            // Drawn, Polyline (common part), Insert, Attribute
  PolylineHeader polyline;  // Polyline
  VertexRecord vertex;      // Vertex
};

class EntityParser {
 public:
  explicit EntityParser(const DrawingTextDecoder& decoder);
  ~EntityParser();

  void start(std::string_view type);
  void take(int code, std::string_view value);
  EntityRecord finish();

 private:
  struct State;
  void takeMultiLeader(int code, std::string_view value);
  const DrawingTextDecoder& decoder_;
  std::unique_ptr<State> state_;
};

}  // namespace lexdraft::preview
