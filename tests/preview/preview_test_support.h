// Small drawings written from group lists, a temporary folder, and the corpus for the preview
// tests.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "preview/model/drawing.h"

namespace lexdraft::preview::testing {

using Groups = std::vector<std::pair<int, std::string>>;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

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
