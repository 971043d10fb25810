/*
 * Turns lists of group codes and values into the text of a drawing, writes it to a file and loads
 * it through the real loader, so that a test spells out just the groups it is about.
 * entitiesDrawing wraps entity groups in their sections and passes them to drawingText, and
 * loadText takes the finished text. The rest converts between UTF-8 and UTF-16 and lists the
 * drawings of a corpus folder.
 */
#include "preview_test_support.h"

#include <algorithm>

#include "foundations/utf8.h"
#include "preview/model/drawing_loader.h"

namespace lexdraft::preview::testing {

namespace fs = std::filesystem;

std::string drawingText(const Groups& groups) {
  std::string out;
  for (const auto& [code, value] : groups) {
    std::string c = std::to_string(code);
    // Codes are right-aligned to three places: 8 gets two spaces, 1001 none. The comparison keeps
    // the unsigned subtraction from wrapping for longer codes.
    out += std::string(c.size() < 3 ? 3 - c.size() : 0, ' ') + c + "\r\n" + value + "\r\n";
  }
  return out;
}

std::string entitiesDrawing(const Groups& entities, const std::string& acadver) {
  Groups all = {{0, "SECTION"}, {2, "HEADER"}};
  if (!acadver.empty()) all.insert(all.end(), {{9, "$ACADVER"}, {1, acadver}});
  all.insert(all.end(), {{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
  all.insert(all.end(), entities.begin(), entities.end());
  all.insert(all.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  return drawingText(all);
}

void writeBytes(const std::string& path, const std::string& bytes) {
  ::lexdraft::testing::writeFile(path, bytes);
}

Drawing loadText(const TempFolder& folder, const std::string& text, const std::string& name) {
  std::string path = folder.file(name);
  writeBytes(path, text);
  return loadDrawing(path);
}

std::u16string u16(const std::string& utf8) {
  return decodeUtf8(utf8);
}

std::string utf8(std::u16string_view text) {
  return encodeUtf8(text);
}

std::vector<fs::path> corpusDrawings() {
  std::vector<fs::path> out;
  std::error_code ec;
  // The error_code overload turns a missing folder into an empty list instead of an exception.
  if (!fs::is_directory(LEXDRAFT_CORPUS, ec)) return out;
  for (const auto& entry : fs::recursive_directory_iterator(LEXDRAFT_CORPUS)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (entry.is_regular_file() && ext == ".dxf") out.push_back(entry.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace lexdraft::preview::testing
