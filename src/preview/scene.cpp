/*
 * Flattens a drawing into one list of polylines, fills, points and texts in world coordinates,
 * with the extents they cover. The walk starts at model space; an entity's layer and colour are
 * settled first, then its shape is turned into points and mapped. A block reference starts the
 * same walk over the block's entities with a new context, which carries the accumulated transform
 * and what layer 0 and by-block colour mean there. Extents grow only along with an item, so
 * geometry that is rejected leaves no trace in them.
 */
#include "preview/scene.h"

#include <unordered_map>

#include "preview/model/colours.h"

namespace lexdraft::preview {
namespace {

// Blocks nested deeper than this are not drawn (a block that contains itself stops at once).
constexpr int kMaxDepth = 32;
// Beyond this many drawn items the rest is left out: a few nested arrays can ask for billions.
constexpr std::size_t kMaxItems = 8'000'000;
// Copies one block reference may ask for; beyond it a single copy is drawn.
constexpr long long kMaxArrayCopies = 1'000'000;

// Used for a layer the drawing does not define. It has static lifetime because layerOf hands out
// its address.
const Layer kDefaultLayer{u"0", EntityColour{7, std::nullopt}, false, false};

struct Context {
  Affine toWorld;
  const Layer* layerForZero = nullptr;  // what layer "0" means inside the block being drawn
  std::uint32_t byBlockRgb = 0;
  int depth = 0;
};

bool finite(Vec2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// The x and y of the cross product of n and m. For n = (0, 0, 1) and m = (2, 0, 0) it is (0, 2),
// the vector turned a quarter to the left.
Vec2 crossXY(Vec3 n, Vec3 m) {
  return {n.y * m.z - n.z * m.y, n.z * m.x - n.x * m.z};
}

// Does one walk: run moves the scene out, so a builder serves one call. It keeps references to its
// arguments, which must outlive it.
class Builder {
 public:
  Builder(const Drawing& drawing, const TextLayouter& layouter, const SceneOptions& options)
      : drawing_(drawing), layouter_(layouter), options_(options) {}

  Scene run() {
    drawList(drawing_.modelSpace, Context{});
    return std::move(scene_);
  }

 private:
  void drawList(const std::vector<Entity>& list, const Context& ctx) {
    for (const Entity& e : list) {
      // Returning ends just this list, but the lists further up meet the same test before their
      // next entity. One entity may add several items, so the count can end above the limit.
      if (scene_.items.size() >= kMaxItems) return;
      draw(e, ctx);
    }
  }

  const Layer* layerOf(const Entity& e, const Context& ctx) const {
    // In a block, layer 0 means the layer of the reference. That layer was resolved the same way,
    // so the outer meaning carries inward through nested blocks.
    if (ctx.layerForZero && (e.common.layer == u"0" || e.common.layer.empty())) {
      return ctx.layerForZero;
    }
    const Layer* layer = findLayer(drawing_, e.common.layer);
    return layer ? layer : &kDefaultLayer;
  }

  void draw(const Entity& e, const Context& ctx) {
    const Layer* layer = layerOf(e, ctx);
    // Frozen stops a block reference too, with its contents and attributes. A layer that is merely
    // off lets the reference through; entities on layer 0 inside it then resolve to that same
    // layer and are dropped one by one.
    if (layer->frozen) return;
    const bool isInsert = std::holds_alternative<InsertEntity>(e.shape);
    // A block reference on a layer that is off still shows its entities on other layers.
    if (layer->off && !isInsert) return;
    std::uint32_t rgb = resolveColour(e.common.colour, layer->colour, ctx.byBlockRgb);
    // The type of the shape picks the drawShape overload, so a new kind of shape needs one of its
    // own to compile.
    std::visit([&](const auto& shape) { drawShape(e, shape, ctx, layer, rgb); }, e.shape);
  }

  // Shapes with another extrusion are stored in the coordinates of their own plane, which has to
  // be turned into place before the context's transform.
  Affine ocs(const Entity& e, const Context& ctx, double elevation) const {
    if (isDefaultExtrusion(e.common.extrusion)) return ctx.toWorld;
    return ctx.toWorld * ocsToWorld(e.common.extrusion, elevation);
  }

  // Maps the points; false when one of them lands nowhere (absurd coordinates or scales).
  static bool mapAll(std::vector<Vec2>& points, const Affine& map) {
    // Works in place, so after a false result the points are partly mapped and must be dropped.
    for (Vec2& p : points) {
      p = map.apply(p);
      if (!finite(p)) return false;
    }
    return true;
  }

  void polyline(std::vector<Vec2> points, const Affine& map, std::uint32_t rgb) {
    if (points.size() < 2 || !mapAll(points, map)) return;
    // Added only now that the whole line has mapped; otherwise a bad point would leave part of a
    // dropped line in the extents.
    for (Vec2 p : points) scene_.extents.add(p);
    scene_.items.push_back(ScenePolyline{std::move(points), rgb});
  }

  void fill(std::vector<std::vector<Vec2>> rings, const Affine& map, std::uint32_t rgb) {
    for (auto& ring : rings) {
      // One bad ring drops the whole fill, since leaving out a ring could fill a hole.
      if (!mapAll(ring, map)) return;
    }
    for (const auto& ring : rings) {
      for (Vec2 p : ring) scene_.extents.add(p);
    }
    if (!rings.empty()) scene_.items.push_back(SceneFill{std::move(rings), rgb});
  }

  void drawShape(const Entity&, const LineEntity& line, const Context& ctx, const Layer*,
                 std::uint32_t rgb) {
    polyline({xy(line.start), xy(line.end)}, ctx.toWorld, rgb);
  }

  void drawShape(const Entity&, const PointEntity& point, const Context& ctx, const Layer*,
                 std::uint32_t rgb) {
    Vec2 at = ctx.toWorld.apply(xy(point.point));
    if (!finite(at)) return;
    scene_.extents.add(at);
    scene_.items.push_back(ScenePoint{at, rgb});
  }

  void drawShape(const Entity& e, const ArcEntity& arc, const Context& ctx, const Layer*,
                 std::uint32_t rgb) {
    // Written as a negation so that a radius that is not a number is refused too.
    if (!(arc.radius > 0)) return;
    std::vector<Vec2> points;
    double start = arc.fullCircle ? 0 : radians(arc.startDegrees);
    double end = arc.fullCircle ? 2 * std::numbers::pi : radians(arc.endDegrees);
    appendArc(points, xy(arc.center), arc.radius, start, end);
    polyline(std::move(points), ocs(e, ctx, arc.center.z), rgb);
  }

  void drawShape(const Entity& e, const EllipseEntity& ellipse, const Context& ctx, const Layer*,
                 std::uint32_t rgb) {
    if (!(ellipse.ratio > 0)) return;
    Vec2 major = xy(ellipse.majorAxis);
    // The extrusion crossed with the major axis gives the direction of the minor one: major (2,
    // 0), ratio 0.5 and extrusion (0, 0, 1) give (0, 1). Ellipses are held in world coordinates,
    // which is why toWorld alone maps them below.
    Vec2 minor = ellipse.ratio * crossXY(e.common.extrusion, ellipse.majorAxis);
    // The extrusion need not be a unit vector.
    double n = std::sqrt(e.common.extrusion.x * e.common.extrusion.x +
                         e.common.extrusion.y * e.common.extrusion.y +
                         e.common.extrusion.z * e.common.extrusion.z);
    // The cross product carries the extrusion's length, so it is divided out.
    if (n > 0) minor = (1 / n) * minor;
    std::vector<Vec2> points;
    appendEllipseArc(points, xy(ellipse.center), major, minor, ellipse.startParameter,
                     ellipse.endParameter);
    polyline(std::move(points), ctx.toWorld, rgb);
  }

  void drawShape(const Entity&, const SplineEntity& spline, const Context& ctx, const Layer*,
                 std::uint32_t rgb) {
    polyline(flattenSpline(spline.data), ctx.toWorld, rgb);
  }

  void drawShape(const Entity& e, const PolylineEntity& p, const Context& ctx, const Layer*,
                 std::uint32_t rgb) {
    Affine map = p.worldCoordinates ? ctx.toWorld : ocs(e, ctx, p.elevation);
    polyline(flattenBulges(p.vertices, p.closed), map, rgb);
  }

  void drawShape(const Entity& e, const FaceEntity& face, const Context& ctx, const Layer*,
                 std::uint32_t rgb) {
    if (face.corners.size() < 2) return;
    if (face.filled) {
      fill({face.corners}, ocs(e, ctx, face.elevation), rgb);
    } else {
      // An unfilled face has world coordinates, unlike the filled kind above. The first corner is
      // repeated to close the outline.
      std::vector<Vec2> outline = face.corners;
      outline.push_back(outline.front());
      polyline(std::move(outline), ctx.toWorld, rgb);
    }
  }

  void drawShape(const Entity& e, const HatchEntity& hatch, const Context& ctx, const Layer*,
                 std::uint32_t rgb) {
    Affine map = ocs(e, ctx, hatch.elevation);
    if (hatch.solid) {
      fill(hatch.loops, map, rgb);
      return;
    }
    // Pattern lines are not drawn; the outline shows where the hatch is.
    for (const auto& loop : hatch.loops) {
      std::vector<Vec2> outline = loop;
      if (length(outline.front() - outline.back()) > 0) outline.push_back(outline.front());
      polyline(std::move(outline), map, rgb);
    }
  }

  template <class TextShape>
  void drawText(const TextShape& text, const std::shared_ptr<const TextPicture>& picture,
                const Context& ctx, std::uint32_t rgb) {
    if (!picture) return;
    SceneText item{picture, ctx.toWorld * picture->toEntity, rgb, TextMark::None, text.textId};
    const Affine& m = item.toWorld;
    // One infinite or undefined member spoils the sum, so a single test covers all six. A zero
    // determinant would collapse the text to a line or a point.
    if (!std::isfinite(m.a + m.b + m.c + m.d + m.e + m.f) || m.determinant() == 0) return;
    // Marks are looked up by text id; an id past the end of the list keeps None.
    if (options_.marks && text.textId < options_.marks->size()) {
      item.mark = (*options_.marks)[text.textId];
    }
    for (Vec2 corner : pictureCorners(*picture, item.toWorld)) scene_.extents.add(corner);
    scene_.items.push_back(std::move(item));
  }

  void drawShape(const Entity& e, const TextEntity& text, const Context& ctx, const Layer*,
                 std::uint32_t rgb) {
    // A definition is only the template; the values to show come with the attributes of a
    // reference.
    if (text.kind == TextEntity::Kind::Attdef || text.invisible) return;
    drawText(text, picture(e, text), ctx, rgb);
  }

  void drawShape(const Entity& e, const MTextEntity& text, const Context& ctx, const Layer*,
                 std::uint32_t rgb) {
    drawText(text, picture(e, text), ctx, rgb);
  }

  void drawShape(const Entity& e, const MultiLeaderEntity& leader, const Context& ctx, const Layer*,
                 std::uint32_t rgb) {
    for (const auto& line : leader.lines) polyline(line, ctx.toWorld, rgb);
    if (leader.text) drawText(*leader.text, picture(e, *leader.text), ctx, rgb);
  }

  void drawShape(const Entity& e, const InsertEntity& insert, const Context& ctx,
                 const Layer* layer, std::uint32_t rgb) {
    const Block* block = findBlock(drawing_, insert.block);
    if (block && ctx.depth < kMaxDepth) {
      Context inner;
      inner.layerForZero = layer;
      inner.byBlockRgb = rgb;
      inner.depth = ctx.depth + 1;
      if (insert.blockInWorld) {
        // Here the contents already stand in place, so base point, scale, rotation and array are
        // not applied.
        inner.toWorld = ctx.toWorld;
        drawList(block->entities, inner);
      } else {
        // Read from the right, a block point loses the base, is scaled, shifted to its array cell,
        // rotated and moved to the insertion point. With base (1, 1), scale 2, cell offset 10 and
        // rotation 90, point (3, 1) goes to (2, 0), (4, 0), (14, 0) and (0, 14), before the
        // insertion point is added. The offset follows the scaling, so the spacing itself is not
        // scaled.
        const Affine placement = ocs(e, ctx, insert.point.z) *
                                 Affine::translation(xy(insert.point)) *
                                 Affine::rotation(radians(insert.rotationDegrees));
        const Affine local = Affine::scaling(insert.scale.x, insert.scale.y) *
                             Affine::translation({-block->base.x, -block->base.y});
        // Counts below 1 mean one. In long long the product of two int counts cannot overflow
        // before it is tested.
        long long columns = std::max(1, insert.columns), rows = std::max(1, insert.rows);
        if (columns * rows > kMaxArrayCopies) columns = rows = 1;
        for (long long r = 0; r < rows; ++r) {
          for (long long c = 0; c < columns; ++c) {
            Vec2 offset{static_cast<double>(c) * insert.columnSpacing,
                        static_cast<double>(r) * insert.rowSpacing};
            inner.toWorld = placement * Affine::translation(offset) * local;
            drawList(block->entities, inner);
          }
        }
      }
    }
    // Attributes stand where they were placed, in the reference's own coordinates.
    Context attributes = ctx;
    // By-block attributes take the reference's colour, but layerForZero stays that of the
    // surroundings, so an attribute on layer 0 does not take the reference's layer. Attributes are
    // drawn even when the block was not found.
    attributes.byBlockRgb = rgb;
    for (const Entity& attribute : insert.attributes) draw(attribute, attributes);
  }

  template <class TextShape>
  std::shared_ptr<const TextPicture> picture(const Entity& e, const TextShape& text) {
    // Keyed by the address of the text in the drawing, so a block placed a thousand times has its
    // texts laid out once. A null picture is remembered as well. The keys hold as long as the
    // drawing's entities do not move.
    auto [it, added] = pictures_.try_emplace(&text);
    if (added) it->second = layouter_.layOut(e, text);
    return it->second;
  }

  const Drawing& drawing_;
  const TextLayouter& layouter_;
  const SceneOptions& options_;
  Scene scene_;
  std::unordered_map<const void*, std::shared_ptr<const TextPicture>> pictures_;
};

}  // namespace

Scene buildScene(const Drawing& drawing, const TextLayouter& layouter,
                 const SceneOptions& options) {
  return Builder(drawing, layouter, options).run();
}

// Bounds of the first scene text with this id. A text in a block placed several times has an item
// per placement, and the later ones are not counted. With no match the bounds come back as
// constructed.
Bounds textBounds(const Scene& scene, std::uint32_t textId) {
  Bounds bounds;
  for (const SceneItem& item : scene.items) {
    const auto* text = std::get_if<SceneText>(&item);
    if (!text || text->textId != textId) continue;
    for (Vec2 corner : pictureCorners(*text->picture, text->toWorld)) bounds.add(corner);
    break;
  }
  return bounds;
}

}  // namespace lexdraft::preview
