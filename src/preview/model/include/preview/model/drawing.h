// What the preview reads from a drawing: header values, layers, text styles, blocks and the model
// space entities, as plain data. Coordinates are as stored: WCS for some entities, the entity's
// object coordinate system (its extrusion) for others.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "preview/model/geometry.h"
#include "preview/model/spline.h"

namespace lexdraft::preview {

// AutoCAD colour index: 0 by block, 256 by layer, 1..255 the palette.
constexpr int kColourByBlock = 0;
constexpr int kColourByLayer = 256;

struct EntityColour {
  int index = kColourByLayer;
  std::optional<std::uint32_t> rgb;  // a true colour (group 420), 0xRRGGBB
};

struct Layer {
  std::u16string name;
  EntityColour colour{7, std::nullopt};
  bool off = false;     // negative colour number
  bool frozen = false;  // flag 1
};

struct TextStyle {
  std::u16string name;
  std::u16string fontFile;    // group 3: "txt.shx", "arial.ttf", ...
  std::u16string fontFamily;  // a TrueType family named in the style's extended data
  double fixedHeight = 0;
  double widthFactor = 1;
  double obliqueDegrees = 0;
};

struct Header {
  std::int32_t version = 0;  // from the version probe
  std::u16string acadver;
  std::u16string codePage;  // $DWGCODEPAGE as written ("ANSI_1252")
  std::string decodedWith;  // the ICU name of the code page its text was read with, or "UTF-8"
  Vec3 insertionBase;
  std::optional<Vec3> extentsMin, extentsMax;  // as the header claims; not trusted for drawing
};

struct Entity;

struct LineEntity {
  Vec3 start, end;
};

// LWPOLYLINE and 2D POLYLINE (OCS, with bulges) and 3D polylines (WCS, no bulges).
struct PolylineEntity {
  std::vector<BulgeVertex> vertices;
  bool closed = false;
  bool worldCoordinates = false;  // a 3D polyline or a mesh edge
  double elevation = 0;
};

// ARC and CIRCLE, in the OCS.
struct ArcEntity {
  Vec3 center;
  double radius = 0;
  double startDegrees = 0;
  double endDegrees = 360;
  bool fullCircle = false;
};

struct EllipseEntity {
  Vec3 center;
  Vec3 majorAxis{1, 0, 0};  // WCS, from the center
  double ratio = 1;
  double startParameter = 0;
  double endParameter = 2 * std::numbers::pi;
};

struct SplineEntity {
  SplineData data;  // WCS x, y
};

// SOLID and TRACE (filled, OCS) and 3DFACE (outlined, WCS). Corners in drawing order.
struct FaceEntity {
  std::vector<Vec2> corners;
  bool filled = true;
  double elevation = 0;
};

struct PointEntity {
  Vec3 point;
};

// TEXT, ATTRIB and ATTDEF.
struct TextEntity {
  enum class Kind { Text, Attrib, Attdef };
  Kind kind = Kind::Text;
  std::u16string value;  // decoded, escapes resolved; %% codes still in it
  std::u16string style;
  Vec3 first;   // group 10
  Vec3 second;  // group 11, the alignment point
  bool hasSecond = false;
  double height = 0;  // 0: take the style's
  double widthFactor = 1;
  double rotationDegrees = 0;
  double obliqueDegrees = 0;
  int horizontal = 0;  // group 72
  int vertical = 0;    // group 73 (TEXT) or 74 (ATTRIB, ATTDEF)
  bool backward = false;
  bool upsideDown = false;
  bool invisible = false;  // attribute flag 1
  std::uint32_t textId = 0;
};

struct MTextEntity {
  std::u16string value;  // decoded, with inline codes and "\U+" escapes as written
  std::u16string style;
  Vec3 insertion;  // WCS
  double height = 0;
  double referenceWidth = 0;
  int attachment = 1;
  std::optional<Vec3> direction;  // WCS x axis of the text
  double rotationDegrees = 0;
  double lineSpacingFactor = 1;
  std::uint32_t textId = 0;
};

// INSERT, and the block pictures of DIMENSION and ACAD_TABLE.
struct InsertEntity {
  std::u16string block;
  Vec3 point;
  Vec3 scale{1, 1, 1};
  double rotationDegrees = 0;
  int columns = 1, rows = 1;
  double columnSpacing = 0, rowSpacing = 0;
  bool blockInWorld = false;       // a dimension's block: drawn where it stands
  std::vector<Entity> attributes;  // the ATTRIBs that follow it
};

// MULTILEADER: its leader lines and its multi-line text.
struct MultiLeaderEntity {
  std::vector<std::vector<Vec2>> lines;  // WCS
  std::optional<MTextEntity> text;
};

struct HatchEntity {
  bool solid = false;
  std::vector<std::vector<Vec2>> loops;  // OCS, flattened
  double elevation = 0;
};

struct EntityCommon {
  std::u16string handle;
  std::u16string layer = u"0";
  EntityColour colour;
  Vec3 extrusion{0, 0, 1};
};

struct Entity {
  EntityCommon common;
  std::variant<LineEntity, PolylineEntity, ArcEntity, EllipseEntity, SplineEntity, FaceEntity,
               PointEntity, TextEntity, MTextEntity, InsertEntity, HatchEntity, MultiLeaderEntity>
      shape;
};

struct Block {
  std::u16string name;
  Vec3 base;
  std::vector<Entity> entities;
};

// Tables keyed by upper-case name: drawing names are not case-sensitive.
struct Drawing {
  Header header;
  std::unordered_map<std::u16string, Layer> layers;
  std::unordered_map<std::u16string, TextStyle> styles;
  std::unordered_map<std::u16string, Block> blocks;
  std::vector<Entity> modelSpace;
  std::uint32_t textCount = 0;  // texts numbered 0.. in file order (textId)
};

// The key of a table name: ASCII letters in capitals.
std::u16string tableKey(std::u16string_view name);

const Layer* findLayer(const Drawing& drawing, std::u16string_view name);
const TextStyle* findStyle(const Drawing& drawing, std::u16string_view name);
const Block* findBlock(const Drawing& drawing, std::u16string_view name);

}  // namespace lexdraft::preview
