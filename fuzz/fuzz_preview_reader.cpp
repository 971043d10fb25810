// The preview's drawing reader over arbitrary bytes, as a drawing of each text encoding, with
// every curve it reads flattened and every multi-line text's codes applied.
#include "preview/model/drawing_loader.h"
#include "preview/model/mtext_format.h"
#include "preview/model/text_codes.h"
#include "support.h"

using namespace lexdraft;
using namespace lexdraft::preview;

namespace {

void flattenAll(const std::vector<Entity>& entities) {
  for (const Entity& e : entities) {
    if (const auto* p = std::get_if<PolylineEntity>(&e.shape)) {
      flattenBulges(p->vertices, p->closed);
    } else if (const auto* s = std::get_if<SplineEntity>(&e.shape)) {
      flattenSpline(s->data);
    } else if (const auto* t = std::get_if<TextEntity>(&e.shape)) {
      resolveTextCodes(t->value);
    } else if (const auto* m = std::get_if<MTextEntity>(&e.shape)) {
      parseMText(m->value, m->height);
    } else if (const auto* i = std::get_if<InsertEntity>(&e.shape)) {
      flattenAll(i->attributes);
    } else if (const auto* a = std::get_if<ArcEntity>(&e.shape)) {
      std::vector<Vec2> points;
      appendArc(points, xy(a->center), a->radius, radians(a->startDegrees), radians(a->endDegrees));
    }
  }
}

void checkTextNumbers(const std::vector<Entity>& entities, std::uint32_t count) {
  for (const Entity& e : entities) {
    std::uint32_t id = 0;
    if (const auto* t = std::get_if<TextEntity>(&e.shape)) id = t->textId;
    if (const auto* m = std::get_if<MTextEntity>(&e.shape)) id = m->textId;
    if (const auto* l = std::get_if<MultiLeaderEntity>(&e.shape); l && l->text) id = l->text->textId;
    if (const auto* i = std::get_if<InsertEntity>(&e.shape)) checkTextNumbers(i->attributes, count);
    if (id != 0 && id >= count) fuzz::fail("a text numbered beyond the drawing's count");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string path = fuzz::writeScratch("preview.dxf", bytes);
  // The reader never fails on what a file holds: only a file it cannot open is an error.
  Drawing drawing = loadDrawing(path);
  flattenAll(drawing.modelSpace);
  for (const auto& [name, block] : drawing.blocks) flattenAll(block.entities);
  // Marks are kept by text number: every number must be one the drawing counted.
  checkTextNumbers(drawing.modelSpace, drawing.textCount);
  for (const auto& [name, block] : drawing.blocks) checkTextNumbers(block.entities, drawing.textCount);
  // The same bytes as the value of a multi-line text.
  parseMText(fuzz::asUtf16(data, size), 1);
  return 0;
}
