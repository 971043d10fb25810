// Small drawings written from group lists, and the corpus, for the preview tests.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "preview/model/drawing.h"
#include "support/test_support.h"

namespace lexdraft::preview::testing {

using Groups = std::vector<std::pair<int, std::string>>;
using TempFolder = ::lexdraft::testing::TempDir;

// The lines of a drawing: each group as its code line and its value line.
std::string drawingText(const Groups& groups);
// A drawing with these entities in its ENTITIES section (and "$ACADVER" first when given).
std::string entitiesDrawing(const Groups& entities, const std::string& acadver = "AC1015");
void writeBytes(const std::string& path, const std::string& bytes);
// Writes the text to a file of the folder and loads it.
Drawing loadText(const TempFolder& folder, const std::string& text,
                 const std::string& name = "drawing.dxf");

std::u16string u16(const std::string& utf8);
std::string utf8(std::u16string_view text);

// Drawings of the shared corpus, sorted; empty when there is none beside the project.
std::vector<std::filesystem::path> corpusDrawings();

}  // namespace lexdraft::preview::testing
