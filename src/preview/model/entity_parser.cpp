/*
 * Builds one EntityRecord from the group codes and values of a drawing entity. start clears the
 * state and picks the shape for the type, take files each group into that shape or into the state,
 * and finish completes what needs the whole record (joined text, face outlines, hatches, table
 * rotation) and names the record's kind. Groups shared by the entity types are taken first;
 * hatches and multileaders then go to parsers of their own. The calls must run start, take for
 * each group, finish, and then start again, because finish moves the record out.
 */
#include "entity_parser.h"

#include <string>

#include "group_reader.h"
#include "hatch_parser.h"

namespace lexdraft::preview {
namespace {

enum class Type {
  Other,
  Line,
  Point,
  Circle,
  Arc,
  Ellipse,
  LwPolyline,
  Polyline,
  Vertex,
  SeqEnd,
  Spline,
  Solid,
  Face3d,
  Text,
  Attrib,
  Attdef,
  MText,
  Insert,
  Dimension,
  Table,
  Hatch,
  Leader,
  MultiLeader,
};

// The match is exact and case-sensitive once blanks are trimmed. TRACE is read as a SOLID and
// MLEADER as a MULTILEADER, so the rest of the parser knows one type for each pair.
Type typeOf(std::string_view name) {
  static const std::pair<std::string_view, Type> kTypes[] = {
      {"LINE", Type::Line},
      {"POINT", Type::Point},
      {"CIRCLE", Type::Circle},
      {"ARC", Type::Arc},
      {"ELLIPSE", Type::Ellipse},
      {"LWPOLYLINE", Type::LwPolyline},
      {"POLYLINE", Type::Polyline},
      {"VERTEX", Type::Vertex},
      {"SEQEND", Type::SeqEnd},
      {"SPLINE", Type::Spline},
      {"SOLID", Type::Solid},
      {"TRACE", Type::Solid},
      {"3DFACE", Type::Face3d},
      {"TEXT", Type::Text},
      {"ATTRIB", Type::Attrib},
      {"ATTDEF", Type::Attdef},
      {"MTEXT", Type::MText},
      {"INSERT", Type::Insert},
      {"DIMENSION", Type::Dimension},
      {"ACAD_TABLE", Type::Table},
      {"HATCH", Type::Hatch},
      {"LEADER", Type::Leader},
      {"MULTILEADER", Type::MultiLeader},
      {"MLEADER", Type::MultiLeader},
  };
  name = trimmed(name);
  for (const auto& [typeName, type] : kTypes) {
    if (name == typeName) return type;
  }
  return Type::Other;
}

// Sets the coordinate of p that the code stands for when it is one of base's (10: 10, 20, 30).
bool takeCoordinate(Vec3& p, int base, int code, double v) {
  if (code == base) {
    p.x = v;
  } else if (code == base + 10) {
    p.y = v;
  } else if (code == base + 20) {
    p.z = v;
  } else {
    // p is untouched here, so a caller can go on to try another base or code.
    return false;
  }
  return true;
}

}  // namespace

// What is gathered between start and finish. start replaces it whole, so a new field needs a
// default here but no reset of its own.
struct EntityParser::State {
  Type type = Type::Other;
  EntityRecord record;
  // The first 330 outside an application group names the owner; later ones are ignored.
  bool ownerTaken = false;
  bool inApplicationGroup = false;  // between "102 {..." and "102 }"
  bool embeddedObject = false;      // after group 101: another object's data
  std::string textBytes;            // TEXT and MTEXT values, joined before decoding
  Vec3 corners[4];
  // The highest corner seen, not how many were given: a record with nothing but group 12 counts 3.
  int cornerCount = 0;
  HatchParser hatch;
  // Polylines and leaders: the coordinate the next 20/30 completes.
  std::vector<Vec3> points;
  // MULTILEADER: where in its nested context data the groups are.
  enum class LeaderPart { Entity, Context, Leader, LeaderLine } leaderPart = LeaderPart::Entity;
  Vec3 landing, dogleg;
  double doglegLength = 0;
  bool hasLanding = false;
  std::vector<std::vector<Vec2>> branchLines;  // the lines of the leader being read
};

EntityParser::EntityParser(const DrawingTextDecoder& decoder)
    : decoder_(decoder), state_(std::make_unique<State>()) {}
EntityParser::~EntityParser() = default;

// The shape chosen here is the one that the std::get calls in take and finish expect for the type;
// a mismatch would throw std::bad_variant_access, so change them together. A record that was not
// finished is dropped.
void EntityParser::start(std::string_view type) {
  *state_ = State{};
  state_->type = typeOf(type);
  Entity& e = state_->record.entity;
  switch (state_->type) {
    case Type::Line:
      e.shape = LineEntity{};
      break;
    case Type::Point:
      e.shape = PointEntity{};
      break;
    case Type::Circle:
      e.shape = ArcEntity{};
      std::get<ArcEntity>(e.shape).fullCircle = true;
      break;
    case Type::Arc:
      e.shape = ArcEntity{};
      break;
    case Type::Ellipse:
      e.shape = EllipseEntity{};
      break;
    case Type::LwPolyline:
    case Type::Polyline:
    case Type::Leader:
      e.shape = PolylineEntity{};
      break;
    case Type::Spline:
      e.shape = SplineEntity{};
      break;
    case Type::Solid:
      e.shape = FaceEntity{};
      break;
    case Type::Face3d:
      e.shape = FaceEntity{};
      std::get<FaceEntity>(e.shape).filled = false;
      break;
    case Type::Text:
      e.shape = TextEntity{};
      break;
    case Type::Attrib:
      e.shape = TextEntity{};
      std::get<TextEntity>(e.shape).kind = TextEntity::Kind::Attrib;
      break;
    case Type::Attdef:
      e.shape = TextEntity{};
      std::get<TextEntity>(e.shape).kind = TextEntity::Kind::Attdef;
      break;
    case Type::MText:
      e.shape = MTextEntity{};
      break;
    case Type::Insert:
      e.shape = InsertEntity{};
      break;
    case Type::Dimension:
    case Type::Table:
      e.shape = InsertEntity{};
      // DIMENSION and ACAD_TABLE are both drawn through the block their group 2 names. A table
      // also reads its insertion point from group 10, whereas a dimension's own points are not
      // read, and its block is marked as lying in world coordinates.
      std::get<InsertEntity>(e.shape).blockInWorld = state_->type == Type::Dimension;
      break;
    case Type::Hatch:
      e.shape = HatchEntity{};
      break;
    case Type::MultiLeader:
      e.shape = MultiLeaderEntity{};
      break;
    // These have no shape: a vertex is kept in the record's vertex field, and the other two carry
    // no geometry.
    case Type::Vertex:
    case Type::SeqEnd:
    case Type::Other:
      break;
  }
}

// Sifts a group in a fixed order: skipped data, shared groups, the hatch and multileader parsers,
// text, then numbers by type. A code caught early never reaches the later steps; 62, for instance,
// is always the entity's colour and is not seen by the hatch parser.
void EntityParser::take(int code, std::string_view value) {
  State& s = *state_;
  if (s.type == Type::Other || s.embeddedObject) return;
  EntityRecord& r = s.record;
  EntityCommon& common = r.entity.common;
  // A value such as "{ACAD_REACTORS" opens an application group, and one that does not begin with
  // a brace closes it. This must come before the shared groups, because a 330 inside the braces
  // would otherwise be taken for the owner.
  if (code == 102) {
    std::string_view v = trimmed(value);
    s.inApplicationGroup = !v.empty() && v.front() == '{';
    return;
  }
  if (s.inApplicationGroup) return;
  if (code == 101) {
    // Stays set until the next start, since the embedded object reuses codes such as 10 and would
    // overwrite the entity's own values.
    s.embeddedObject = true;
    return;
  }
  double v = 0;
  // A value that is no number is not rejected yet, because names and text are still to be handled
  // below.
  const bool numeric = parseDouble(value, v);
  // Groups every entity shares.
  switch (code) {
    case 5:
      common.handle = decoder_.decode(trimmed(value));
      return;
    case 8:
      common.layer = decoder_.decode(value);
      return;
    case 62:
      // An index outside 0 to 256 is ignored and leaves the colour as it was.
      if (numeric && v >= 0 && v <= 256) common.colour.index = asInt(v);
      return;
    case 420:
      // The bound is 2^24: 16777215 (0xFFFFFF) is the largest colour accepted. Testing before the
      // cast matters, as converting a negative or too large double to an unsigned integer is
      // undefined.
      if (numeric && v >= 0 && v < 16777216.0) common.colour.rgb = static_cast<std::uint32_t>(v);
      return;
    case 67:
      r.paperSpace = numeric && asInt(v) == 1;
      return;
    case 60:
      r.invisible = numeric && asInt(v) == 1;
      return;
    case 330:
      if (!s.ownerTaken) r.owner = decoder_.decode(trimmed(value));
      s.ownerTaken = true;
      return;
    case 210:
    case 220:
    case 230:
      if (numeric) takeCoordinate(common.extrusion, 210, code, v);
      return;
    default:
      break;
  }
  if (s.type == Type::Hatch) {
    // The hatch parser gets the raw value and not the parsed number.
    s.hatch.take(code, value);
    return;
  }
  if (s.type == Type::MultiLeader) {
    takeMultiLeader(code, value);
    return;
  }
  // Text values are kept as bytes until the record ends.
  if (code == 1 || code == 3) {
    if (s.type == Type::Text || s.type == Type::Attrib || s.type == Type::Attdef) {
      // Group 1 replaces the text. Group 3 is dropped, since in an ATTDEF it holds the prompt and
      // not the value.
      if (code == 1) s.textBytes = std::string(value);
      return;
    }
    if (s.type == Type::MText) {
      // Long MTEXT comes in pieces, groups 3 and then 1, joined in file order: "ab" and "cd" give
      // "abcd". Decoding waits for finish so that a character whose bytes are split between two
      // pieces is decoded whole.
      s.textBytes.append(value);
      return;
    }
  }
  if (code == 2 || code == 7) {
    // Chosen by shape and not by type, so INSERT, DIMENSION and ACAD_TABLE share the block name,
    // and TEXT, ATTRIB and ATTDEF share the style.
    if (auto* insert = std::get_if<InsertEntity>(&r.entity.shape); insert && code == 2) {
      insert->block = decoder_.decode(trimmed(value));
    } else if (auto* text = std::get_if<TextEntity>(&r.entity.shape); text && code == 7) {
      text->style = decoder_.decode(value);
    } else if (auto* mtext = std::get_if<MTextEntity>(&r.entity.shape); mtext && code == 7) {
      mtext->style = decoder_.decode(value);
    }
    return;
  }
  // From here on the groups are numbers; a malformed one leaves its field at the value it had.
  if (!numeric) return;
  switch (s.type) {
    case Type::Line: {
      auto& line = std::get<LineEntity>(r.entity.shape);
      // The end point is tried only when the code is none of the start's 10, 20 and 30.
      takeCoordinate(line.start, 10, code, v) || takeCoordinate(line.end, 11, code, v);
      return;
    }
    case Type::Point:
      takeCoordinate(std::get<PointEntity>(r.entity.shape).point, 10, code, v);
      return;
    case Type::Circle:
    case Type::Arc: {
      auto& arc = std::get<ArcEntity>(r.entity.shape);
      if (takeCoordinate(arc.center, 10, code, v)) return;
      if (code == 40) arc.radius = v;
      if (code == 50) arc.startDegrees = v;
      if (code == 51) arc.endDegrees = v;
      return;
    }
    case Type::Ellipse: {
      auto& ellipse = std::get<EllipseEntity>(r.entity.shape);
      if (takeCoordinate(ellipse.center, 10, code, v)) return;
      if (takeCoordinate(ellipse.majorAxis, 11, code, v)) return;
      if (code == 40) ellipse.ratio = v;
      if (code == 41) ellipse.startParameter = v;
      if (code == 42) ellipse.endParameter = v;
      return;
    }
    case Type::LwPolyline: {
      auto& polyline = std::get<PolylineEntity>(r.entity.shape);
      if (code == 70) polyline.closed = asInt(v) & 1;
      if (code == 38) polyline.elevation = v;
      // Group 10 opens a vertex, and the 20 and 42 after it fill in the last one opened. So 10=1,
      // 20=2, 42=0.5, 10=3 gives (1, 2) with bulge 0.5 and then a vertex at x 3.
      if (code == 10) polyline.vertices.push_back({{v, 0}, 0});
      // A 20 or 42 before the first 10 has no vertex to go to, and back() on an empty vector is
      // undefined.
      if (polyline.vertices.empty()) return;
      if (code == 20) polyline.vertices.back().point.y = v;
      if (code == 42) polyline.vertices.back().bulge = v;
      return;
    }
    case Type::Leader: {
      auto& polyline = std::get<PolylineEntity>(r.entity.shape);
      polyline.worldCoordinates = true;
      if (code == 10) polyline.vertices.push_back({{v, 0}, 0});
      if (code == 20 && !polyline.vertices.empty()) polyline.vertices.back().point.y = v;
      return;
    }
    case Type::Polyline: {
      auto& polyline = std::get<PolylineEntity>(r.entity.shape);
      // The header gives its elevation, flags and mesh size; its 10 and 20 are passed over. The
      // vertices arrive as VERTEX records of their own.
      if (code == 30) polyline.elevation = v;
      if (code == 70) r.polyline.flags = asInt(v);
      if (code == 71) r.polyline.meshRows = asInt(v);
      if (code == 72) r.polyline.meshColumns = asInt(v);
      return;
    }
    case Type::Vertex: {
      VertexRecord& vertex = r.vertex;
      if (takeCoordinate(vertex.point, 10, code, v)) return;
      if (code == 42) vertex.bulge = v;
      if (code == 70) vertex.flags = asInt(v);
      // Groups 71 to 74 fill indices 0 to 3, so 72 sets faceIndices[1].
      if (code >= 71 && code <= 74) vertex.faceIndices[code - 71] = asInt(v);
      return;
    }
    case Type::Spline: {
      SplineData& spline = std::get<SplineEntity>(r.entity.shape).data;
      if (code == 70) spline.closed = asInt(v) & 1;
      if (code == 71) spline.degree = asInt(v);
      // Knots, weights and points repeat their codes, so they are kept in file order. As in a
      // polyline, 10 or 11 opens a point and 20 or 21 completes it.
      if (code == 40) spline.knots.push_back(v);
      if (code == 41) spline.weights.push_back(v);
      if (code == 10) spline.controlPoints.push_back({v, 0});
      if (code == 20 && !spline.controlPoints.empty()) spline.controlPoints.back().y = v;
      if (code == 11) spline.fitPoints.push_back({v, 0});
      if (code == 21 && !spline.fitPoints.empty()) spline.fitPoints.back().y = v;
      return;
    }
    case Type::Solid:
    case Type::Face3d:
      for (int i = 0; i < 4; ++i) {
        // Corner i uses codes 10+i, 20+i and 30+i: code 22 is the y of the third corner (i = 2)
        // and raises the count to 3.
        if (takeCoordinate(s.corners[i], 10 + i, code, v)) {
          s.cornerCount = std::max(s.cornerCount, i + 1);
          return;
        }
      }
      return;
    case Type::Text:
    case Type::Attrib:
    case Type::Attdef: {
      auto& text = std::get<TextEntity>(r.entity.shape);
      if (takeCoordinate(text.first, 10, code, v)) return;
      if (takeCoordinate(text.second, 11, code, v)) {
        // Records that an alignment point was given at all, which its coordinates alone could not
        // tell from a point at the origin.
        text.hasSecond = true;
        return;
      }
      switch (code) {
        case 40:
          text.height = v;
          return;
        case 41:
          text.widthFactor = v;
          return;
        case 50:
          text.rotationDegrees = v;
          return;
        case 51:
          text.obliqueDegrees = v;
          return;
        case 70:
          if (s.type != Type::Text) text.invisible = asInt(v) & 1;
          return;
        case 71:
          // The value is a set of bits: 2 is backward and 4 upside down, so 6 sets both.
          text.backward = asInt(v) & 2;
          text.upsideDown = asInt(v) & 4;
          return;
        case 72:
          text.horizontal = asInt(v);
          return;
        case 73:
          // TEXT has its vertical alignment in group 73, ATTRIB and ATTDEF in 74. Each ignores the
          // other's code, because 73 means something else in an attribute.
          if (s.type == Type::Text) text.vertical = asInt(v);
          return;
        case 74:
          if (s.type != Type::Text) text.vertical = asInt(v);
          return;
        default:
          return;
      }
    }
    case Type::MText: {
      auto& mtext = std::get<MTextEntity>(r.entity.shape);
      if (takeCoordinate(mtext.insertion, 10, code, v)) return;
      if (code == 11 || code == 21 || code == 31) {
        // The vector is created by whichever of its coordinates comes first and stays empty when
        // none does, so a missing direction can be told from a given one.
        if (!mtext.direction) mtext.direction = Vec3{0, 0, 0};
        takeCoordinate(*mtext.direction, 11, code, v);
        return;
      }
      if (code == 40) mtext.height = v;
      if (code == 41) mtext.referenceWidth = v;
      if (code == 44) mtext.lineSpacingFactor = v;
      if (code == 50) mtext.rotationDegrees = v;
      if (code == 71) mtext.attachment = asInt(v);
      return;
    }
    case Type::Insert: {
      auto& insert = std::get<InsertEntity>(r.entity.shape);
      if (takeCoordinate(insert.point, 10, code, v)) return;
      switch (code) {
        case 41:
          insert.scale.x = v;
          return;
        case 42:
          insert.scale.y = v;
          return;
        case 43:
          insert.scale.z = v;
          return;
        case 50:
          insert.rotationDegrees = v;
          return;
        case 70:
          insert.columns = asInt(v);
          return;
        case 71:
          insert.rows = asInt(v);
          return;
        case 44:
          insert.columnSpacing = v;
          return;
        case 45:
          insert.rowSpacing = v;
          return;
        default:
          return;
      }
    }
    case Type::Table: {
      auto& table = std::get<InsertEntity>(r.entity.shape);
      if (takeCoordinate(table.point, 10, code, v)) return;
      // The table's direction vector is kept in points until finish turns the first one into a
      // rotation.
      if (code == 11) s.points.push_back({v, 0, 0});
      if (code == 21 && !s.points.empty()) s.points.back().y = v;
      return;
    }
    case Type::Dimension:
    case Type::Hatch:
    case Type::MultiLeader:
    case Type::SeqEnd:
    case Type::Other:
      return;
  }
}

// Walks the nested context data: 300 enters it, 302 opens a leader, 304 a line, 305 ends the line,
// 303 the leader and 301 the context. The part matters because codes are reused: 304 opens a line
// inside a leader but is the text in the context, and 10 is the landing point in a leader but a
// vertex in a line.
void EntityParser::takeMultiLeader(int code, std::string_view value) {
  State& s = *state_;
  using Part = State::LeaderPart;
  auto& leader = std::get<MultiLeaderEntity>(s.record.entity.shape);
  std::string_view marker = trimmed(value);
  // The nesting markers of the context data.
  if (code == 300 && marker.starts_with("CONTEXT_DATA")) {
    s.leaderPart = Part::Context;
    return;
  }
  if (code == 302 && s.leaderPart == Part::Context) {
    s.leaderPart = Part::Leader;
    // A leader without a landing point or dogleg length must not inherit those of the one before
    // it.
    s.hasLanding = false;
    s.doglegLength = 0;
    s.branchLines.clear();
    return;
  }
  if (code == 304 && s.leaderPart == Part::Leader) {
    s.leaderPart = Part::LeaderLine;
    s.branchLines.emplace_back();
    return;
  }
  if (code == 305 && s.leaderPart == Part::LeaderLine) {
    s.leaderPart = Part::Leader;
    return;
  }
  if (code == 303 && s.leaderPart == Part::Leader) {
    // Each line runs on to the landing point, and the dogleg goes on from there.
    for (auto& line : s.branchLines) {
      // With the landing at (8, 5), a line (0, 0), (5, 5) becomes (0, 0), (5, 5), (8, 5). A line
      // left with fewer than two points draws nothing and is dropped.
      if (s.hasLanding) line.push_back(xy(s.landing));
      if (line.size() >= 2) leader.lines.push_back(std::move(line));
    }
    if (s.hasLanding && s.doglegLength > 0) {
      // The direction is scaled as it stands, without being normalised: landing (8, 5), direction
      // (1, 0) and length 2 give a second line from (8, 5) to (10, 5).
      Vec2 end = xy(s.landing) + s.doglegLength * xy(s.dogleg);
      leader.lines.push_back({xy(s.landing), end});
    }
    s.leaderPart = Part::Context;
    return;
  }
  if (code == 301 && s.leaderPart == Part::Context) {
    s.leaderPart = Part::Entity;
    return;
  }
  // Handled before the number check below, since the text is seldom a number. The bytes are joined
  // and decoded in finish.
  if (s.leaderPart == Part::Context && code == 304) {
    if (!leader.text) leader.text = MTextEntity{};
    s.textBytes.append(value);
    return;
  }
  double v = 0;
  if (!parseDouble(value, v)) return;
  switch (s.leaderPart) {
    case Part::Entity:
      return;
    case Part::Context: {
      // Any number in the context creates the text, even when no text follows; finish removes it
      // again if no bytes came.
      if (!leader.text) leader.text = MTextEntity{};
      MTextEntity& text = *leader.text;
      if (takeCoordinate(text.insertion, 12, code, v)) return;
      if (code == 13 || code == 23 || code == 33) {
        if (!text.direction) text.direction = Vec3{0, 0, 0};
        takeCoordinate(*text.direction, 13, code, v);
        return;
      }
      // The context numbers its text groups differently from MTEXT: height is 41 and not 40, width
      // 43 and not 41, spacing 45 and not 44, attachment 171 and not 71.
      if (code == 41) text.height = v;
      if (code == 43) text.referenceWidth = v;
      if (code == 45) text.lineSpacingFactor = v;
      if (code == 171) text.attachment = asInt(v);
      return;
    }
    case Part::Leader:
      if (takeCoordinate(s.landing, 10, code, v)) {
        s.hasLanding = true;
        return;
      }
      takeCoordinate(s.dogleg, 11, code, v);
      if (code == 40) s.doglegLength = v;
      return;
    case Part::LeaderLine:
      // branchLines cannot be empty here, because the 304 that led to this part has just added a
      // line.
      if (code == 10) s.branchLines.back().push_back({v, 0});
      if (code == 20 && !s.branchLines.back().empty()) s.branchLines.back().back().y = v;
      return;
  }
}

// Decodes the gathered text, builds the shapes that had to wait and sets the kind by which the
// loader joins records. Malformed input does not stop it: fields that were not read keep their
// defaults.
EntityRecord EntityParser::finish() {
  State& s = *state_;
  EntityRecord& r = s.record;
  Entity& e = r.entity;
  switch (s.type) {
    case Type::Other:
      r.kind = RecordKind::Skipped;
      break;
    case Type::Vertex:
      r.kind = RecordKind::Vertex;
      break;
    case Type::SeqEnd:
      r.kind = RecordKind::SequenceEnd;
      break;
    case Type::Polyline:
      r.kind = RecordKind::Polyline;
      break;
    case Type::Insert:
      r.kind = RecordKind::Insert;
      break;
    case Type::Attrib:
      r.kind = RecordKind::Attribute;
      break;
    case Type::Hatch:
      // Replaces the empty hatch that start set.
      e.shape = s.hatch.finish();
      r.kind = RecordKind::Drawn;
      break;
    case Type::Solid:
    case Type::Face3d: {
      auto& face = std::get<FaceEntity>(e.shape);
      int n = s.cornerCount;
      if (n < 3) {
        // Too few corners for a face: they are passed on as they are, without an elevation.
        for (int i = 0; i < n; ++i) face.corners.push_back(xy(s.corners[i]));
      } else if (s.type == Type::Solid) {
        // A SOLID's corners go 1, 2, 4, 3 around its outline; a missing fourth repeats the third.
        Vec3 fourth = n == 4 ? s.corners[3] : s.corners[2];
        // Corners given as (0, 0), (1, 0), (0, 1), (1, 1) become the square (0, 0), (1, 0), (1,
        // 1), (0, 1); in file order the outline would cross itself.
        face.corners = {xy(s.corners[0]), xy(s.corners[1]), xy(fourth), xy(s.corners[2])};
        face.elevation = s.corners[0].z;
      } else {
        for (int i = 0; i < n; ++i) face.corners.push_back(xy(s.corners[i]));
      }
      r.kind = RecordKind::Drawn;
      break;
    }
    case Type::Text:
    case Type::Attdef:
      std::get<TextEntity>(e.shape).value = decoder_.decodeText(s.textBytes);
      r.kind = RecordKind::Drawn;
      break;
    case Type::MText:
      // Unlike TEXT, MTEXT is decoded without resolving escapes, so "\U+" sequences are still in
      // the value.
      std::get<MTextEntity>(e.shape).value = decoder_.decode(s.textBytes);
      r.kind = RecordKind::Drawn;
      break;
    case Type::MultiLeader: {
      auto& leader = std::get<MultiLeaderEntity>(e.shape);
      if (leader.text) {
        // The text was created by its numbers alone, so there is nothing to write.
        if (s.textBytes.empty()) {
          leader.text.reset();
        } else {
          leader.text->value = decoder_.decode(s.textBytes);
        }
      }
      r.kind = RecordKind::Drawn;
      break;
    }
    case Type::Table: {
      auto& table = std::get<InsertEntity>(e.shape);
      if (!s.points.empty()) {
        // The angle of the direction vector: (0, 1) gives 90 degrees. Without a group 11 the
        // default rotation stays.
        table.rotationDegrees = degrees(std::atan2(s.points.front().y, s.points.front().x));
      }
      r.kind = RecordKind::Drawn;
      break;
    }
    default:
      // DIMENSION ends here although its shape is an InsertEntity: the kind Insert is for records
      // that the loader joins with their ATTRIBs.
      r.kind = RecordKind::Drawn;
      break;
  }
  if (s.type == Type::Attrib) {
    auto& attribute = std::get<TextEntity>(e.shape);
    attribute.value = decoder_.decodeText(s.textBytes);
    // An invisible attribute is as good as absent: not drawn, not compared.
    if (attribute.invisible) r.invisible = true;
  }
  // r is a reference into the state, so without the move the whole record would be copied.
  return std::move(r);
}

}  // namespace lexdraft::preview
