// A drawing's model space flattened for drawing: block references expanded, layers and colours
// resolved, curves turned into polylines, texts laid out; all in world coordinates.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "preview/model/drawing.h"
#include "preview/text_layout.h"

namespace lexdraft::preview {

// How the comparison marks a text.
enum class TextMark : std::uint8_t { None, Changed, Overflow };

struct ScenePolyline {
  std::vector<Vec2> points;  // a closed outline repeats its first point
  std::uint32_t rgb = 0;
};

struct SceneFill {
  std::vector<std::vector<Vec2>> rings;  // filled even-odd: inner rings are holes
  std::uint32_t rgb = 0;
};

struct SceneText {
  std::shared_ptr<const TextPicture> picture;
  Affine toWorld;  // the picture's design space -> world
  std::uint32_t rgb = 0;
  TextMark mark = TextMark::None;
  std::uint32_t textId = 0;
};

struct ScenePoint {
  Vec2 at;
  std::uint32_t rgb = 0;
};

using SceneItem = std::variant<ScenePolyline, SceneFill, SceneText, ScenePoint>;

struct Scene {
  std::vector<SceneItem> items;  // in drawing order
  Bounds extents;                // of everything drawn
};

struct SceneOptions {
  // Marks by text number (Drawing::textCount of them), or none.
  const std::vector<TextMark>* marks = nullptr;
};

// Builds the scene; texts are laid out once per text entity, however often its block is drawn.
Scene buildScene(const Drawing& drawing, const TextLayouter& layouter,
                 const SceneOptions& options = {});

// Where the text numbered textId is drawn first (a block's text may be drawn many times): the
// bounds of its box in world coordinates; empty when it is not drawn.
Bounds textBounds(const Scene& scene, std::uint32_t textId);

}  // namespace lexdraft::preview
