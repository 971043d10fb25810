// The inline codes of multi-line texts, applied: paragraphs of runs, each run with its font,
// height, colour and lines. Codes that change nothing the preview shows (tracking, column and
// paragraph indents) are read and dropped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/model/drawing.h"

namespace lexdraft::preview {

struct MTextRunStyle {
  std::u16string fontFamily;  // \f: a TrueType family
  std::u16string fontFile;    // \F: a font file (SHX)
  bool bold = false;
  bool italic = false;
  double height = 0;  // drawing units
  std::optional<EntityColour> colour;
  bool underline = false;
  bool overline = false;
  bool strikeOut = false;
  double widthFactor = 1;
  double obliqueDegrees = 0;
};

struct MTextRun {
  std::u16string text;
  MTextRunStyle style;
};

enum class ParagraphAlignment { ByAttachment, Left, Center, Right, Justified };

struct MTextParagraph {
  std::vector<MTextRun> runs;
  ParagraphAlignment alignment = ParagraphAlignment::ByAttachment;
};

struct MTextContent {
  std::vector<MTextParagraph> paragraphs;  // at least one
  // The text as shown, paragraphs joined by line feeds.
  std::u16string plainText() const;
};

// The content of a value whose text height is baseHeight. "\S" stacks show as "a/b".
MTextContent parseMText(std::u16string_view value, double baseHeight);

}  // namespace lexdraft::preview
