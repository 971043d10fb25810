// Extraction over every real drawing of the shared corpus.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/extract_command.h"
#include "foundations/line_reader.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

namespace fs = std::filesystem;
using testing::RecordingInterface;
using testing::TempDir;

// Reads to the end, since lineNumber() gives the total only after the last line. The rvalue
// parameter lets callers pass a temporary reader, and its type picks this overload or the one for
// UTF-16 text.
std::uint64_t countLines(AnsiLineReader&& reader) {
  std::string_view line;
  while (reader.next(line)) {
  }
  return reader.lineNumber();
}

std::uint64_t countLines(UnicodeLineReader&& reader) {
  std::u16string_view line;
  while (reader.next(line)) {
  }
  return reader.lineNumber();
}

// Returns either the drawings directly inside a folder named "bad" or all the others, never both.
// Sorting makes the order of the run repeatable.
std::vector<fs::path> corpusDrawings(bool bad) {
  std::vector<fs::path> drawings;
  for (const auto& entry : fs::recursive_directory_iterator(LEXDRAFT_CORPUS)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".dxf") continue;
    bool inBad = entry.path().parent_path().filename() == "bad";
    if (inBad == bad) drawings.push_back(entry.path());
  }
  std::sort(drawings.begin(), drawings.end());
  return drawings;
}

CommandOutcome extractCopy(const fs::path& drawing, const TempDir& dir, const Options& options,
                           RecordingInterface& ui) {
  // Extraction writes its text files beside the drawing, so it works on a copy and leaves the
  // corpus unchanged.
  fs::copy_file(drawing, dir.path() / drawing.filename(), fs::copy_options::overwrite_existing);
  return extractSelection(dir.path().string(), {FileEntry{drawing.filename().string(), true}},
                          options, CodePage::windows1252(), ui);
}

TEST(Corpus, EverySkeletonHasAsManyLinesAsItsDrawing) {
  if (!testing::corpusAvailable()) GTEST_SKIP() << "no corpus beside the project";
  Options everything;
  everything.otherObjects = 1;
  everything.includeCoordinates = 1;
  std::size_t extracted = 0;
  for (const fs::path& drawing : corpusDrawings(false)) {
    // Each drawing is extracted twice, as the options change what is taken out but must not change
    // the number of lines in the skeleton.
    for (const Options& options : {Options{}, everything}) {
      TempDir dir;
      RecordingInterface ui;
      CommandOutcome outcome = extractCopy(drawing, dir, options, ui);
      // Refused under both sets of options, so it is checked and left out of the number extracted.
      if (drawing.filename() == "entities_r2.10.dxf") {
        // Its $ACADVER value "AC2.10" is no version number.
        EXPECT_TRUE(outcome.failed);
        EXPECT_NE(outcome.failureCause.find("AC2.10"), std::string::npos);
        continue;
      }
      ASSERT_FALSE(outcome.failed) << drawing << ": " << outcome.failureCause;
      std::string base = (dir.path() / drawing.stem()).string();
      // The -trans2.txt file is the skeleton. It is read as Unicode and the drawing as single
      // bytes, but the line totals must agree.
      EXPECT_EQ(countLines(UnicodeLineReader(base + "-trans2.txt")),
                countLines(AnsiLineReader((dir.path() / drawing.filename()).string())))
          << drawing;
      ++extracted;
    }
  }
  // Keeps the test from passing on a nearly empty corpus. With two runs per drawing, more than 200
  // needs at least 101 drawings.
  EXPECT_GT(extracted, 200u);
}

TEST(Corpus, BadInputFailsClearlyOrExtracts) {
  if (!testing::corpusAvailable()) GTEST_SKIP() << "no corpus beside the project";
  // Pairs each file with a part of the expected failure message; an empty cause means that
  // extraction must succeed.
  const std::pair<std::string, std::string> expected[] = {
      {"binary_r2000.dxf", "binary DXF"},
      {"utf16le_bom_utf-8.dxf", "UTF-16"},
      {"truncated_supported_entities.dxf", ""},  // cut short, but still text lines
  };
  for (const auto& [name, cause] : expected) {
    TempDir dir;
    RecordingInterface ui;
    CommandOutcome outcome = extractCopy(fs::path(testing::corpusFile("bad/" + name)), dir, {}, ui);
    // Failure is expected exactly when a cause is given.
    EXPECT_EQ(outcome.failed, !cause.empty()) << name;
    if (cause.empty()) {
      // Extracted, and reported as cut short.
      EXPECT_EQ(outcome.cutShort, 1u) << name;
      EXPECT_TRUE(fs::exists(dir.path() / (fs::path(name).stem().string() + "-trans2.txt")));
    } else {
      EXPECT_NE(outcome.failureCause.find(cause), std::string::npos) << outcome.failureCause;
    }
  }
}

}  // namespace
}  // namespace lexdraft
