/*
 * Pairs the texts of an original drawing with those of its translation and flags the ones that
 * outgrow their room. collectTexts() lists both drawings in the same order, and compareDrawings()
 * looks up a partner for each translated text, compares what is shown and measures the changed
 * ones. Both wordings are laid out with the original's entity and layouter, so the ratio reflects
 * the wording and not other changes to the entity.
 */
#include "preview/compare.h"

#include <map>
#include <unordered_map>

#include "preview/model/mtext_format.h"
#include "preview/model/text_codes.h"

namespace lexdraft::preview {
namespace {

// Relies on one of the two pointers being set, as Collector::add() is called with just one.
const std::u16string& valueOf(const TextRecord& r) {
  return r.text ? r.text->value : r.mtext->value;
}

// Resolves the formatting first, so two texts written differently but shown alike count as
// unchanged.
std::u16string shownText(const TextRecord& r) {
  if (r.text) return resolveTextCodes(r.text->value).text;
  return parseMText(r.mtext->value, 1).plainText();
}

class Collector {
 public:
  explicit Collector(std::vector<TextRecord>& out) : out_(out) {}

  void list(const std::vector<Entity>& entities, const std::u16string& owner) {
    for (const Entity& e : entities) entity(e, owner);
  }

 private:
  // Attribute definitions are skipped, and a leader counts only if it has a text. Attributes of an
  // insert are listed under the owner of the insert, in its running order.
  void entity(const Entity& e, const std::u16string& owner) {
    if (const auto* text = std::get_if<TextEntity>(&e.shape)) {
      if (text->kind != TextEntity::Kind::Attdef) add(e, text, nullptr, text->textId, owner);
    } else if (const auto* mtext = std::get_if<MTextEntity>(&e.shape)) {
      add(e, nullptr, mtext, mtext->textId, owner);
    } else if (const auto* leader = std::get_if<MultiLeaderEntity>(&e.shape)) {
      if (leader->text) add(e, nullptr, &*leader->text, leader->text->textId, owner);
    } else if (const auto* insert = std::get_if<InsertEntity>(&e.shape)) {
      for (const Entity& attribute : insert->attributes) entity(attribute, owner);
    }
  }

  void add(const Entity& e, const TextEntity* text, const MTextEntity* mtext, std::uint32_t textId,
           const std::u16string& owner) {
    // Starts at 0 for a new owner, so the third text of a block has index 2.
    std::size_t& index = counts_[owner];
    // Points into the drawing, which must outlive the records and stay unchanged meanwhile.
    TextRecord record{&e, text, mtext, textId, owner, index++, {}};
    record.shown = shownText(record);
    out_.push_back(std::move(record));
  }

  std::vector<TextRecord>& out_;
  std::unordered_map<std::u16string, std::size_t> counts_;
};

}  // namespace

std::vector<TextRecord> collectTexts(const Drawing& drawing) {
  std::vector<TextRecord> out;
  Collector collector(out);
  collector.list(drawing.modelSpace, u"");
  // Blocks in a fixed order, so that "by order within the owner" means the same in both drawings.
  std::map<std::u16string, const Block*> blocks;
  for (const auto& [key, block] : drawing.blocks) blocks.emplace(key, &block);
  for (const auto& [key, block] : blocks) collector.list(block->entities, key);
  return out;
}

// Lays out a copy of the record's entity with only its content replaced. Without a picture the
// result is an empty Measure.
Measure measureText(const TextRecord& record, std::u16string_view content,
                    const TextLayouter& layouter) {
  std::shared_ptr<const TextPicture> picture;
  if (record.text) {
    TextEntity text = *record.text;
    text.value = std::u16string(content);
    picture = layouter.layOut(*record.entity, text);
  } else {
    MTextEntity mtext = *record.mtext;
    mtext.value = std::u16string(content);
    picture = layouter.layOut(*record.entity, mtext);
  }
  if (!picture) return {};
  return {picture->naturalWidth, picture->lineCount};
}

Comparison compareDrawings(const Drawing& original, const Drawing& translation,
                           const TextLayouter& originalLayouter) {
  Comparison out;
  // One mark for each text of the translation, indexed by textId, so the ids have to stay below
  // textCount.
  out.marks.assign(translation.textCount, TextMark::None);
  std::vector<TextRecord> before = collectTexts(original);
  std::vector<TextRecord> after = collectTexts(translation);
  std::unordered_map<std::u16string, const TextRecord*> byHandle;
  std::map<std::pair<std::u16string, std::size_t>, const TextRecord*> byPlace;
  for (const TextRecord& r : before) {
    // Both maps point into `before`, which must not grow from here on. If a handle occurs twice,
    // emplace() keeps the first.
    if (!r.entity->common.handle.empty()) byHandle.emplace(r.entity->common.handle, &r);
    byPlace.emplace(std::make_pair(r.owner, r.indexInOwner), &r);
  }
  for (const TextRecord& t : after) {
    ++out.texts;
    const TextRecord* o = nullptr;
    const std::u16string& handle = t.entity->common.handle;
    // A text with a handle is looked up by that alone; one the original does not know stays
    // unmatched rather than being paired by place. Only texts without a handle use owner and
    // index.
    if (!handle.empty()) {
      auto it = byHandle.find(handle);
      if (it != byHandle.end()) o = it->second;
    } else {
      auto it = byPlace.find({t.owner, t.indexInOwner});
      if (it != byPlace.end()) o = it->second;
    }
    // A text and an MTEXT are not one text translated.
    if (!o || (o->text == nullptr) != (t.text == nullptr)) continue;
    ++out.matched;
    if (o->shown == t.shown) continue;
    ++out.changed;
    TextMark& mark = out.marks[t.textId];
    mark = TextMark::Changed;

    const bool multiline = o->mtext != nullptr;
    Measure was = measureText(*o, valueOf(*o), originalLayouter);
    Measure now = measureText(*o, valueOf(t), originalLayouter);
    // A text going from 40 to 50 wide gives 1.25. An original without width gives 0, which never
    // counts as wider.
    const double widthRatio = was.width > 0 ? now.width / was.width : 0;
    const bool wider = widthRatio > 1 + kWidthTolerance;
    const bool moreLines = multiline && now.lines > was.lines;
    const bool wrapped = multiline && o->mtext->referenceWidth > 0;
    bool overflow = false;
    bool ratioOfLines = false;
    // More lines are always an overflow for an MTEXT. With a reference width the growth is given
    // in lines, so 2 lines becoming 3 gives 1.5; without one the width ratio is kept.
    if (moreLines) {
      overflow = true;
      ratioOfLines = wrapped;
    } else if (wrapped) {
      // With a reference width, width is compared only when both wordings fit on one line.
      overflow = wider && was.lines == 1 && now.lines == 1;
    } else {
      overflow = wider;
    }
    if (!overflow) continue;
    // Replaces Changed through the reference into out.marks, so a flagged text is also among those
    // counted as changed.
    mark = TextMark::Overflow;
    double ratio = widthRatio;
    if (ratioOfLines) ratio = was.lines > 0 ? static_cast<double>(now.lines) / was.lines : 0;
    // Handle, layer and id are the translation's, which lets the preview find the text in the
    // translated drawing.
    out.flagged.push_back(FlaggedText{handle, t.entity->common.layer, o->shown, t.shown, multiline,
                                      ratio, ratioOfLines, t.textId});
  }
  return out;
}

}  // namespace lexdraft::preview
