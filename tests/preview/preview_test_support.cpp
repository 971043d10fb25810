/*
 * Turns group lists into DXF text, loads that text through the real loader, and runs the tests
 * inside a Qt application. A list goes through entitiesDrawing or straight to drawingText, and
 * loadText writes the resulting string into a TempFolder and loads it from there. The folder
 * vanishes with its object, so paths into it are good only while that object lives.
 */
#include "preview_test_support.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <fstream>
#include <random>

#include "preview/model/drawing_loader.h"

namespace lexdraft::preview::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::random_device random;
  path_ = fs::temp_directory_path() / ("lexdraft-preview-test-" + std::to_string(random()));
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ignored);
}

std::string drawingText(const Groups& groups) {
  std::string out;
  for (const auto& [code, value] : groups) {
    std::string c = std::to_string(code);
    // Codes are right-aligned to three places: 5 becomes "  5". Longer codes get no padding, as
    // the subtraction would wrap around below zero.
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
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Drawing loadText(const TempFolder& folder, const std::string& text, const std::string& name) {
  std::string path = folder.file(name);
  writeBytes(path, text);
  return loadDrawing(path);
}

std::u16string u16(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String();
}

std::string utf8(std::u16string_view text) {
  // The length is passed along, so the view needs no terminator.
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()))
      .toStdString();
}

std::vector<fs::path> corpusDrawings() {
  std::vector<fs::path> out;
  std::error_code ec;
  if (!fs::is_directory(LEXDRAFT_CORPUS, ec)) return out;
  for (const auto& entry : fs::recursive_directory_iterator(LEXDRAFT_CORPUS)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (entry.is_regular_file() && ext == ".dxf") out.push_back(entry.path());
  }
  // Directory iteration has no fixed order; sorting makes runs repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace lexdraft::preview::testing

int main(int argc, char** argv) {
  // Texts are laid out with Qt's fonts, which need an application; no window is shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The platform is chosen when the application is constructed, so the variable must be set
  // before.
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
