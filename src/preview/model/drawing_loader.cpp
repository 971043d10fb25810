/*
 * Reads a DXF file in one pass into layers, styles, blocks and the model space. Loader::run treats
 * each group with code 0 as a boundary: closeRecord stores the finished record, startRecord opens
 * the next, and takeGroup feeds it the groups between. Entities pass from the parser to
 * EntitySink, which joins those spread over several records and appends them to the current block
 * or the model space. Order matters: the header's code page must be set before names are decoded,
 * and paper space owners must be known before their entities arrive. Lookups fold names with the
 * same tableKey used for storing.
 */
#include "preview/model/drawing_loader.h"

#include <optional>
#include <unordered_set>

#include "drawing_text.h"
#include "entity_parser.h"
#include "foundations/drawing_code_page.h"
#include "foundations/error.h"
#include "group_reader.h"

namespace lexdraft::preview {
namespace {

// A polyline keeps at most this many vertices: a hostile file cannot exhaust memory through one.
constexpr std::size_t kMaxPolylineVertices = 1 << 24;

bool isPaperSpaceName(std::u16string_view name) {
  std::u16string key = tableKey(name);
  return key.starts_with(u"*PAPER_SPACE");
}

// Numbers follow the order in which entities are stored, with an INSERT's attributes numbered when
// the INSERT itself is. The comparison's marks are indexed by these numbers, so the order must be
// the same on each load of a file.
void numberTexts(Entity& entity, std::uint32_t& next) {
  if (auto* text = std::get_if<TextEntity>(&entity.shape)) text->textId = next++;
  if (auto* mtext = std::get_if<MTextEntity>(&entity.shape)) mtext->textId = next++;
  if (auto* leader = std::get_if<MultiLeaderEntity>(&entity.shape); leader && leader->text) {
    leader->text->textId = next++;
  }
  if (auto* insert = std::get_if<InsertEntity>(&entity.shape)) {
    for (Entity& attribute : insert->attributes) numberTexts(attribute, next);
  }
}

// Receives entity records in file order and puts whole entities where they belong: joins
// POLYLINE + VERTEX... + SEQEND and INSERT + ATTRIB... + SEQEND.
class EntitySink {
 public:
  EntitySink(Drawing& drawing, const std::unordered_set<std::u16string>& paperSpaceOwners)
      : drawing_(drawing), paperSpaceOwners_(paperSpaceOwners) {}

  void setTarget(std::vector<Entity>* target, bool skipAll) {
    // A pending polyline or insert belongs to the old target, so it is stored before the target
    // changes; otherwise the last one of a block would land in the next block.
    flush();
    target_ = target;
    skipAll_ = skipAll;
  }

  void add(EntityRecord&& record) {
    if (record.kind == RecordKind::Skipped) return;
    // Paper space entities are recognised in two ways: by their own flag, or by an owner handle
    // collected from the BLOCK_RECORD table.
    bool skip = skipAll_ || target_ == nullptr || record.paperSpace ||
                (!record.owner.empty() && paperSpaceOwners_.count(record.owner));
    switch (record.kind) {
      case RecordKind::Vertex:
        // No skip test is needed here: a skipped POLYLINE never becomes pending, so its vertices
        // find nothing to join and are dropped. Vertices past the limit are dropped too, but the
        // polyline keeps those it has.
        if (polyline_ && polyline_->vertices.size() < kMaxPolylineVertices) {
          polyline_->vertices.push_back(record.vertex);
        }
        return;
      case RecordKind::Attribute:
        if (insert_ && !skip) {
          auto& attributes = std::get<InsertEntity>(insert_->shape).attributes;
          if (!record.invisible) attributes.push_back(std::move(record.entity));
        }
        return;
      case RecordKind::SequenceEnd:
        flush();
        return;
      default:
        break;
    }
    // Any other entity also ends the pending one, so a missing SEQEND loses nothing. As this runs
    // before either is set, a polyline and an insert are never pending together.
    flush();
    if (skip || record.invisible) return;
    if (record.kind == RecordKind::Polyline) {
      polyline_ = PendingPolyline{std::move(record.entity), record.polyline, {}};
      return;
    }
    // Held back even when it has no attributes, because only the next record shows whether an
    // ATTRIB follows.
    if (record.kind == RecordKind::Insert) {
      insert_ = std::move(record.entity);
      return;
    }
    put(std::move(record.entity));
  }

  void flush() {
    if (polyline_) {
      for (Entity& e : polylineEntities(*polyline_)) put(std::move(e));
      polyline_.reset();
    }
    if (insert_) {
      put(std::move(*insert_));
      insert_.reset();
    }
  }

 private:
  struct PendingPolyline {
    Entity entity;
    PolylineHeader header;
    std::vector<VertexRecord> vertices;
  };

  // Numbering happens only here, so skipped and invisible entities use up no text numbers and
  // textCount equals the count handed out.
  void put(Entity&& entity) {
    if (!target_) return;
    numberTexts(entity, drawing_.textCount);
    target_->push_back(std::move(entity));
  }

  // One POLYLINE may become many entities, so each takes its own copy of the common properties.
  static Entity edge(const Entity& base, std::vector<BulgeVertex> points, bool closed) {
    Entity e;
    e.common = base.common;
    e.shape = PolylineEntity{std::move(points), closed, true, 0};
    return e;
  }

  // A POLYLINE as entities: one polyline, or the edges of a mesh or a polyface.
  static std::vector<Entity> polylineEntities(PendingPolyline& p) {
    std::vector<Entity> out;
    const int flags = p.header.flags;
    auto& shape = std::get<PolylineEntity>(p.entity.shape);
    if (flags & 64) {
      // Polyface mesh: position vertices, then faces that index them (negative: hidden edge).
      std::vector<Vec2> positions;
      // Positions are gathered in a first pass so that a face can refer to any of them, wherever
      // it stands in the list. Flags 128 and 64 together mark a position; 128 alone marks a face.
      for (const VertexRecord& v : p.vertices) {
        if ((v.flags & 128) && (v.flags & 64)) positions.push_back(xy(v.point));
      }
      for (const VertexRecord& v : p.vertices) {
        if ((v.flags & 128) == 0 || (v.flags & 64)) continue;
        int corners[4];
        int n = 0;
        for (int index : v.faceIndices) {
          if (index != 0) corners[n++] = index;
        }
        // Indices count from 1, and a negative one hides the edge that starts at that corner.
        // Indices 1, 2, -3, 0 give the corners 1, 2, -3: edges 1-2 and 2-3 are drawn, while the
        // edge from 3 back to 1 is not.
        for (int i = 0; i < n; ++i) {
          int from = corners[i], to = corners[(i + 1) % n];
          if (from < 0) continue;
          std::size_t a = static_cast<std::size_t>(std::abs(from)) - 1;
          std::size_t b = static_cast<std::size_t>(std::abs(to)) - 1;
          // An index beyond the positions costs only the edge that uses it; the rest of the face
          // is still drawn.
          if (a >= positions.size() || b >= positions.size()) continue;
          out.push_back(edge(p.entity, {{positions[a], 0}, {positions[b], 0}}, false));
        }
      }
      return out;
    }
    if (flags & 16) {
      // Polygon mesh: rows of columns, drawn as a grid.
      int rows = p.header.meshRows, columns = p.header.meshColumns;
      // at() indexes without a check, so a mesh with fewer vertices than rows times columns gives
      // no lines. The cast makes the product a size_t, where an int could overflow.
      if (rows > 0 && columns > 0 &&
          static_cast<std::size_t>(rows) * columns <= p.vertices.size()) {
        auto at = [&](int m, int n) {
          return BulgeVertex{xy(p.vertices[m * columns + n].point), 0};
        };
        // A mesh of 3 rows and 4 columns gives 3 lines of 4 points and then 4 lines of 3 points.
        // Flag 32 closes the lines along a row, flag 1 those down a column.
        for (int m = 0; m < rows; ++m) {
          std::vector<BulgeVertex> line;
          for (int n = 0; n < columns; ++n) line.push_back(at(m, n));
          out.push_back(edge(p.entity, std::move(line), flags & 32));
        }
        for (int n = 0; n < columns; ++n) {
          std::vector<BulgeVertex> line;
          for (int m = 0; m < rows; ++m) line.push_back(at(m, n));
          out.push_back(edge(p.entity, std::move(line), flags & 1));
        }
      }
      return out;
    }
    shape.closed = flags & 1;
    // Flag 8 marks a 3D polyline: its points are already in world coordinates and its segments are
    // straight, so bulges are set to 0 below.
    shape.worldCoordinates = flags & 8;
    for (const VertexRecord& v : p.vertices) {
      // Frame control points of a spline-fit polyline are not on the curve.
      if (v.flags & 16) continue;
      shape.vertices.push_back({xy(v.point), shape.worldCoordinates ? 0 : v.bulge});
    }
    out.push_back(std::move(p.entity));
    return out;
  }

  Drawing& drawing_;
  const std::unordered_set<std::u16string>& paperSpaceOwners_;
  std::vector<Entity>* target_ = nullptr;
  bool skipAll_ = false;
  std::optional<PendingPolyline> polyline_;
  std::optional<Entity> insert_;
};

class Loader {
 public:
  // A code page given by the caller wins over the drawing's. Without one, decoding starts with the
  // fallback and may change when $DWGCODEPAGE is read.
  Loader(const std::string& path, const LoadOptions& options)
      : lines_(path),
        groups_(lines_),
        decoder_(probeDrawingVersion(path), options.codePage.value_or(options.fallbackCodePage)),
        parser_(decoder_),
        sink_(drawing_, paperSpaceOwners_),
        codePageFromDrawing_(!options.codePage) {
    drawing_.header.version = decoder_.version();
  }

  // Can run only once per Loader, since the finished drawing is moved out at the end.
  Drawing run() {
    Group g;
    while (groups_.next(g)) {
      if (g.code == 0) {
        std::string_view type = trimmed(g.value);
        if (type == "EOF") break;
        if (type == "SECTION") {
          closeRecord();
          section_ = Section::Unnamed;
          continue;
        }
        if (type == "ENDSEC") {
          // The last entity must reach the sink while its target is still set; clearing the target
          // first would drop it.
          closeRecord();
          sink_.setTarget(nullptr, true);
          section_ = Section::None;
          continue;
        }
        startRecord(type);
        continue;
      }
      // A section name after ENDSEC without its SECTION line still opens that section.
      if (section_ == Section::Unnamed || (section_ == Section::None && g.code == 2)) {
        if (g.code == 2) section_ = sectionNamed(trimmed(g.value));
        if (section_ == Section::Entities) sink_.setTarget(&drawing_.modelSpace, false);
        continue;
      }
      takeGroup(g);
    }
    // Input that stops without ENDSEC or EOF still has an open record, and perhaps a polyline or
    // insert waiting in the sink; both are stored here.
    closeRecord();
    sink_.flush();
    drawing_.header.decodedWith = decoder_.codePageName();
    return std::move(drawing_);
  }

 private:
  enum class Section { None, Unnamed, Header, Tables, Blocks, Entities, Other };
  enum class Record { None, HeaderVariables, Layer, Style, BlockRecord, Block, Entity };

  static Section sectionNamed(std::string_view name) {
    if (name == "HEADER") return Section::Header;
    if (name == "TABLES") return Section::Tables;
    if (name == "BLOCKS") return Section::Blocks;
    if (name == "ENTITIES") return Section::Entities;
    return Section::Other;
  }

  void startRecord(std::string_view type) {
    // Must come first: the resets at the end of this method wipe the fields that closeRecord
    // stores.
    closeRecord();
    switch (section_) {
      case Section::Tables:
        record_ = type == "LAYER"          ? Record::Layer
                  : type == "STYLE"        ? Record::Style
                  : type == "BLOCK_RECORD" ? Record::BlockRecord
                                           : Record::None;
        break;
      case Section::Blocks:
        if (type == "BLOCK") {
          record_ = Record::Block;
        } else if (type == "ENDBLK") {
          // Entities found between here and the next BLOCK have no target and are dropped.
          sink_.setTarget(nullptr, true);
          record_ = Record::None;
        } else {
          record_ = Record::Entity;
          parser_.start(type);
        }
        break;
      case Section::Entities:
        record_ = Record::Entity;
        parser_.start(type);
        break;
      default:
        record_ = Record::None;
        break;
    }
    // Cleared for each record, so that a value a record leaves out takes its default and not that
    // of the record before.
    layer_ = Layer{};
    style_ = TextStyle{};
    styleExtendedData_ = false;
    block_ = Block{};
    blockFlags_ = 0;
    recordHandle_.clear();
    recordName_.clear();
  }

  void closeRecord() {
    switch (record_) {
      case Record::Layer:
        // A repeated name replaces the earlier layer; styles and blocks behave the same.
        if (!layer_.name.empty()) drawing_.layers[tableKey(layer_.name)] = layer_;
        break;
      case Record::Style:
        if (!style_.name.empty()) drawing_.styles[tableKey(style_.name)] = style_;
        break;
      case Record::BlockRecord:
        if (isPaperSpaceName(recordName_) && !recordHandle_.empty()) {
          paperSpaceOwners_.insert(recordHandle_);
        }
        break;
      // The block's own groups end at the first code 0 after them, which is its first entity or
      // ENDBLK. Its entity list therefore becomes the target just before that entity is parsed.
      case Record::Block: {
        // External references and paper space blocks hold nothing the model space draws.
        bool skip = isPaperSpaceName(block_.name) || (blockFlags_ & 4) || block_.name.empty();
        // Taken before block_ is moved from below, which may leave its name empty.
        std::u16string key = tableKey(block_.name);
        if (!skip) {
          Block& block = drawing_.blocks[key];
          block = std::move(block_);
          sink_.setTarget(&block.entities, false);
        } else {
          sink_.setTarget(nullptr, true);
        }
        break;
      }
      case Record::Entity:
        sink_.add(parser_.finish());
        break;
      case Record::HeaderVariables:
      case Record::None:
        break;
    }
    record_ = Record::None;
  }

  void takeGroup(const Group& g) {
    if (section_ == Section::Header) {
      takeHeader(g);
      return;
    }
    double v = 0;
    // Tried on text values as well, where it simply fails; the cases below test numeric before
    // using v.
    bool numeric = parseDouble(g.value, v);
    switch (record_) {
      case Record::Entity:
        parser_.take(g.code, g.value);
        return;
      case Record::Layer:
        if (g.code == 2) layer_.name = decoder_.decode(g.value);
        if (g.code == 62 && numeric) {
          // The sign carries the on/off state: -3 is a layer of colour 3 that is off. 0 leaves the
          // default index in place.
          int colour = asInt(v);
          layer_.off = colour < 0;
          if (colour != 0) layer_.colour.index = std::abs(colour);
        }
        // The range is tested before the cast, because converting a double that does not fit is
        // undefined. The upper bound is 2^24, one more than the largest 24-bit RGB.
        if (g.code == 420 && numeric && v >= 0 && v < 16777216.0) {
          layer_.colour.rgb = static_cast<std::uint32_t>(v);
        }
        if (g.code == 70 && numeric) layer_.frozen = asInt(v) & 1;
        return;
      case Record::Style:
        if (g.code == 2) style_.name = decoder_.decode(g.value);
        if (g.code == 3) style_.fontFile = decoder_.decode(trimmed(g.value));
        if (g.code == 40 && numeric) style_.fixedHeight = v;
        if (g.code == 41 && numeric) style_.widthFactor = v;
        if (g.code == 50 && numeric) style_.obliqueDegrees = v;
        // Extended data is grouped by application name. Only the first non-empty string under
        // "ACAD" becomes the font family; strings of other applications are passed over.
        if (g.code == 1001) styleExtendedData_ = trimmed(g.value) == "ACAD";
        if (g.code == 1000 && styleExtendedData_ && style_.fontFamily.empty()) {
          style_.fontFamily = decoder_.decode(trimmed(g.value));
        }
        return;
      case Record::BlockRecord:
        if (g.code == 5) recordHandle_ = decoder_.decode(trimmed(g.value));
        if (g.code == 2) recordName_ = decoder_.decode(trimmed(g.value));
        return;
      case Record::Block:
        if (g.code == 2) block_.name = decoder_.decode(trimmed(g.value));
        if (g.code == 70 && numeric) blockFlags_ = asInt(v);
        if (numeric && (g.code == 10 || g.code == 20 || g.code == 30)) {
          (g.code == 10 ? block_.base.x : g.code == 20 ? block_.base.y : block_.base.z) = v;
        }
        return;
      case Record::HeaderVariables:
      case Record::None:
        return;
    }
  }

  void takeHeader(const Group& g) {
    Header& h = drawing_.header;
    // Code 9 names a variable, and the groups after it hold its value until the next code 9, so
    // the name is remembered between calls.
    if (g.code == 9) {
      variable_ = std::string(trimmed(g.value));
      return;
    }
    double v = 0;
    bool numeric = parseDouble(g.value, v);
    auto point = [&](Vec3& p) {
      if (!numeric) return;
      if (g.code == 10) p.x = v;
      if (g.code == 20) p.y = v;
      if (g.code == 30) p.z = v;
    };
    if (variable_ == "$ACADVER" && g.code == 1) h.acadver = decoder_.decode(trimmed(g.value));
    if (variable_ == "$DWGCODEPAGE" && g.code == 3) {
      h.codePage = decoder_.decode(trimmed(g.value));
      if (codePageFromDrawing_) useDrawingCodePage(trimmed(g.value));
    }
    if (variable_ == "$INSBASE") point(h.insertionBase);
    // A point arrives as one group per axis, so each call starts from what is already stored. Code
    // 10 with 5 gives (5, 0, 0), then code 20 with 7 gives (5, 7, 0). The optional stays empty
    // only if the variable has no groups.
    if (variable_ == "$EXTMIN") point(h.extentsMin.emplace(h.extentsMin.value_or(Vec3{})));
    if (variable_ == "$EXTMAX") point(h.extentsMax.emplace(h.extentsMax.value_or(Vec3{})));
  }

  // The header comes before every name and text, so they are all read with the code page it names.
  void useDrawingCodePage(std::string_view dwgCodePage) {
    std::optional<std::string> name = codePageForDrawingName(dwgCodePage);
    if (!name) return;
    try {
      decoder_.useCodePage(*name);
    } catch (const Error&) {
      // A converter this machine lacks: the fallback stays.
    }
  }

  // Members are initialised in this order. The reader, the parser and the sink are built from
  // members declared above them, so moving these lines can break construction.
  DrawingLines lines_;
  GroupReader groups_;
  DrawingTextDecoder decoder_;
  EntityParser parser_;
  Drawing drawing_;
  std::unordered_set<std::u16string> paperSpaceOwners_;
  EntitySink sink_;
  Section section_ = Section::None;
  Record record_ = Record::None;
  std::string variable_;
  Layer layer_;
  TextStyle style_;
  bool styleExtendedData_ = false;
  Block block_;
  int blockFlags_ = 0;
  std::u16string recordHandle_, recordName_;
  bool codePageFromDrawing_ = true;
};

}  // namespace

// Folds only the letters a to z, so "Wall " and "WALL" share a key, while accented letters that
// differ in case stay different.
std::u16string tableKey(std::u16string_view name) {
  std::u16string key(name);
  for (char16_t& c : key) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  // Trailing blanks are not part of a name.
  while (!key.empty() && key.back() == u' ') key.pop_back();
  return key;
}

// The pointer leads into the drawing's own table, so it must not outlive the drawing. Null means
// no such name; the two lookups below work alike.
const Layer* findLayer(const Drawing& drawing, std::u16string_view name) {
  auto it = drawing.layers.find(tableKey(name));
  return it == drawing.layers.end() ? nullptr : &it->second;
}

const TextStyle* findStyle(const Drawing& drawing, std::u16string_view name) {
  auto it = drawing.styles.find(tableKey(name));
  return it == drawing.styles.end() ? nullptr : &it->second;
}

const Block* findBlock(const Drawing& drawing, std::u16string_view name) {
  auto it = drawing.blocks.find(tableKey(name));
  return it == drawing.blocks.end() ? nullptr : &it->second;
}

Drawing loadDrawing(const std::string& path, const LoadOptions& options) {
  return Loader(path, options).run();
}

}  // namespace lexdraft::preview
