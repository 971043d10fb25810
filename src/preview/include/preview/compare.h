// A translated drawing against its original: texts matched by handle (by order within their owner
// where there are no handles), changed texts marked, and texts that take more room than their
// originals flagged and listed.
#pragma once

#include <string>
#include <vector>

#include "preview/model/drawing.h"
#include "preview/scene.h"
#include "preview/text_layout.h"

namespace lexdraft::preview {

// A text is flagged when its translation takes more room than its original: a TEXT (or an MTEXT
// without a reference width) wider by more than this share; an MTEXT that needs more lines at its
// reference width, or that stays on one line but grows wider by more than this share (a title
// block's field given a reference width far wider than its text).
constexpr double kWidthTolerance = 0.10;

// A drawn text of a drawing: in the model space, in a block, an attribute or a leader's text.
struct TextRecord {
  const Entity* entity = nullptr;
  const TextEntity* text = nullptr;  // one of these two
  const MTextEntity* mtext = nullptr;
  std::uint32_t textId = 0;
  std::u16string owner;  // the block's key, empty for the model space
  std::size_t indexInOwner = 0;
  std::u16string shown;  // the text as shown
};

// Every TEXT, ATTRIB, MTEXT and MULTILEADER text that can be drawn (ATTDEF are not), in file
// order.
std::vector<TextRecord> collectTexts(const Drawing& drawing);

struct FlaggedText {
  std::u16string handle;
  std::u16string layer;
  std::u16string original;
  std::u16string translation;
  bool multiline = false;
  // Translated lines / original lines when ratioOfLines, translated width / original width
  // otherwise.
  double ratio = 0;
  bool ratioOfLines = false;
  std::uint32_t textId = 0;  // the text's number in the translated drawing
};

struct Comparison {
  std::vector<TextMark> marks;  // by text number of the translated drawing
  std::vector<FlaggedText> flagged;
  std::size_t texts = 0;    // drawn texts of the translation
  std::size_t matched = 0;  // of those, found in the original
  std::size_t changed = 0;  // of those, with another content
};

// How much room a text takes, measured with the original's font, height and width.
struct Measure {
  double width = 0;  // design pixels
  int lines = 0;
};

// Measures the content as if it stood in the record's entity.
Measure measureText(const TextRecord& record, std::u16string_view content,
                    const TextLayouter& layouter);

Comparison compareDrawings(const Drawing& original, const Drawing& translation,
                           const TextLayouter& originalLayouter);

}  // namespace lexdraft::preview
