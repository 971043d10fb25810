// Extracting a drawing and re-constructing it without translating gives the same drawing; a
// translated pair puts its texts where the old ones stood. Checked on every corpus drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "commands/extract_command.h"
#include "commands/rebuild_command.h"
#include "engines/resplit.h"
#include "foundations/codecs.h"
#include "foundations/drawing_check.h"
#include "foundations/error.h"
#include "foundations/line_reader.h"
#include "foundations/utf8.h"
#include "foundations/version_probe.h"
#include "support/round_trip.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

namespace fs = std::filesystem;
using testing::codePageOf;
using testing::compareLines;
using testing::drawingVersion;
using testing::readLines;
using testing::RecordingInterface;
using testing::TempDir;

constexpr char kPrefixLatin[] = "[[T]]";
constexpr char kPrefixChinese[] = "\u3010\u8BD1\u3011";  // 【译】
// ezdxf cannot read one corpus drawing (dxf-parser/blocks.dxf); every other one is compared.
constexpr std::size_t kUnreadableByEzdxf = 1;

std::vector<fs::path> corpusDrawings() {
  std::vector<fs::path> drawings;
  const fs::path root(LEXDRAFT_CORPUS);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    fs::path relative = fs::relative(entry.path(), root);
    if (*relative.begin() == "bad") continue;
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (ext == ".dxf") drawings.push_back(entry.path());
  }
  std::sort(drawings.begin(), drawings.end());
  return drawings;
}

// The translator's work: every segment gets a prefix, Chinese for every second one. Saved as
// UTF-16LE, UTF-16BE or UTF-8 without byte-order mark, as CAT tools do.
// Returns the number of segments.
int translate(const std::string& from, const std::string& to, int encoding) {
  UnicodeLineReader in(from);
  std::u16string text;
  std::u16string_view line;
  bool segmentNext = false;
  int segments = 0;
  while (in.next(line)) {
    if (segmentNext) {
      text += decodeUtf8(++segments % 2 ? kPrefixLatin : kPrefixChinese);
      segmentNext = false;
    } else {
      segmentNext = line.starts_with(u"##");
    }
    text += line;
    text += u"\r\n";
  }
  std::string bytes = encoding == 0   ? encodeUtf8(text)
                      : encoding == 1 ? std::string("\xFF\xFE", 2)
                                      : std::string("\xFE\xFF", 2);
  if (encoding != 0) {
    for (char16_t u : text) {
      char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
      bytes += encoding == 1 ? lo : hi;
      bytes += encoding == 1 ? hi : lo;
    }
  }
  testing::writeFile(to, bytes);
  return segments;
}

std::size_t occurrences(std::u16string_view text, std::u16string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::u16string_view::npos;
       at = text.find(part, at + 1))
    ++count;
  return count;
}

// Every translated segment stands once in the drawing: counted in the intermediate drawing, whose
// values are not cut into chunks.
void expectEverySegmentTranslated(const std::string& intermediate, std::int32_t ver,
                                  const CodePage& ansi, int segments) {
  std::size_t latin = 0, chinese = 0;
  for (const std::string& line : readLines(intermediate)) {
    std::u16string text =
        resolveUnicodeEscapes(decodeDrawingText(line, ver, ansi), MalformedEscapes::KeepAsText);
    latin += occurrences(text, decodeUtf8(kPrefixLatin));
    chinese += occurrences(text, decodeUtf8(kPrefixChinese));
  }
  EXPECT_EQ(latin, static_cast<std::size_t>(segments + 1) / 2);
  EXPECT_EQ(chinese, static_cast<std::size_t>(segments) / 2);
}

// Both passes run in one go; the target must still be what re-splitting the kept intermediate
// drawing gives.
void expectTargetIsResplitIntermediate(const std::string& pairBase, std::int32_t ver,
                                       const CodePage& ansi) {
  {
    AnsiLineReader intermediate(pairBase + ".bak");
    AnsiLineWriter again(pairBase + ".again");
    resplitMText(intermediate, again, ver, ansi);
    again.commit();
  }
  EXPECT_TRUE(testing::readFile(pairBase + ".again") == testing::readFile(pairBase + ".dxf"))
      << pairBase;
  fs::remove(pairBase + ".again");
}

std::string flattenedName(const fs::path& drawing) {
  std::string name = fs::relative(drawing, LEXDRAFT_CORPUS).generic_string();
  std::replace(name.begin(), name.end(), '/', '_');
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

// cutShort: the drawing ends before its EOF line, which the one message may say and no other.
void expectClean(const CommandOutcome& outcome, const RecordingInterface& ui,
                 const std::string& what, bool cutShort) {
  EXPECT_FALSE(outcome.failed) << what << ": " << outcome.failureCause;
  EXPECT_EQ(outcome.missingSegments + outcome.joinedSegments + outcome.duplicateIdentifiers, 0u)
      << what;
  EXPECT_EQ(outcome.completed, 1u) << what;
  EXPECT_EQ(outcome.cutShort, cutShort ? 1u : 0u) << what;
  EXPECT_EQ(ui.messages.size(), cutShort ? 1u : 0u)
      << what << ": " << (ui.messages.empty() ? "" : ui.messages[0].text);
  if (cutShort && !ui.messages.empty()) {
    EXPECT_TRUE(
        ui.messages[0].text.ends_with(": ends before its EOF line: the drawing may be cut short"))
        << what;
  }
}

TEST(RoundTrip, CorpusDrawingsComeBackAndTranslationsLandInPlace) {
  if (!testing::corpusAvailable()) GTEST_SKIP() << "no corpus at " << LEXDRAFT_CORPUS;
  TempDir dir;
  std::string jobs;
  int index = 0;
  int utf8Drawings = 0;
  for (const fs::path& drawing : corpusDrawings()) {
    std::optional<std::int32_t> ver = drawingVersion(drawing.string());
    if (!ver) continue;  // "$ACADVER" is no number: extraction refuses the drawing
    SCOPED_TRACE(drawing.string());
    const std::string name = flattenedName(drawing);
    const std::string stem = dir.file(name.substr(0, name.size() - 4));
    const std::string copy = stem + ".dxf";
    fs::copy_file(drawing, copy);
    CodePage ansi = codePageOf(copy);
    Options options;

    RecordingInterface extractUi;
    CommandOutcome extracted = extractSelection("", {{copy, true}}, options, ansi, extractUi);
    if (extracted.failed) {
      ADD_FAILURE() << "extraction failed: " << extracted.failureCause;
      continue;
    }
    const bool cutShort = !endsWithEofLine(copy);
    EXPECT_EQ(extracted.cutShort, cutShort ? 1u : 0u);

    RecordingInterface rebuildUi;
    CommandOutcome rebuilt =
        reconstructSelection("", {{stem + "-trans1.txt", true}}, options, ansi, rebuildUi);
    expectClean(rebuilt, rebuildUi, "untranslated", cutShort);
    expectTargetIsResplitIntermediate(stem + "-trans", *ver, ansi);
    if (isUtf8Version(*ver)) {
      ++utf8Drawings;
      EXPECT_EQ(compareLines(copy, stem + "-trans2.txt", stem + "-trans.dxf"), "");
    }

    const std::string translatedBase = stem + "-tr-trans";
    int segments = translate(stem + "-trans1.txt", translatedBase + "1.txt", index++ % 3);
    fs::copy_file(stem + "-trans2.txt", translatedBase + "2.txt");
    RecordingInterface translatedUi;
    CommandOutcome translated =
        reconstructSelection("", {{translatedBase + "1.txt", true}}, options, ansi, translatedUi);
    expectClean(translated, translatedUi, "translated", cutShort);
    expectEverySegmentTranslated(translatedBase + ".bak", *ver, ansi, segments);
    expectTargetIsResplitIntermediate(translatedBase, *ver, ansi);

    // Only the drawings are compared from here on.
    for (const char* suffix : {"-trans1.txt", "-trans2.txt", "-trans.bak"})
      fs::remove(stem + suffix);
    for (const char* suffix : {"1.txt", "2.txt", ".bak"}) fs::remove(translatedBase + suffix);
    jobs += copy + "\t" + stem + "-trans.dxf\t" + translatedBase + ".dxf\t" + kPrefixLatin + "\t" +
            kPrefixChinese + "\n";
  }
  EXPECT_GT(index, 100);
  EXPECT_GT(utf8Drawings, 40);

  if (testing::canRunPythonHelpers()) {  // the outside DXF reader runs in the Linux test run
    EXPECT_EQ(testing::compareWithDxfReader(jobs, dir.path().string(),
                                             testing::jobCount(jobs) - kUnreadableByEzdxf),
              "");
  }
}

// "All Other Objects" reaches table entries too: linetype descriptions, text styles' font files,
// block names. Untranslated, every drawing must come back as the same drawing.
TEST(RoundTrip, CorpusDrawingsComeBackWithAllOtherObjects) {
  if (!testing::corpusAvailable()) GTEST_SKIP() << "no corpus at " << LEXDRAFT_CORPUS;
  TempDir dir;
  std::string jobs;
  int drawings = 0;
  for (const fs::path& drawing : corpusDrawings()) {
    std::optional<std::int32_t> ver = drawingVersion(drawing.string());
    if (!ver) continue;
    SCOPED_TRACE(drawing.string());
    const std::string name = flattenedName(drawing);
    const std::string stem = dir.file(name.substr(0, name.size() - 4));
    const std::string copy = stem + ".dxf";
    fs::copy_file(drawing, copy);
    CodePage ansi = codePageOf(copy);
    Options options;
    options.otherObjects = 1;

    RecordingInterface extractUi;
    CommandOutcome extracted = extractSelection("", {{copy, true}}, options, ansi, extractUi);
    if (extracted.failed) {
      ADD_FAILURE() << "extraction failed: " << extracted.failureCause;
      continue;
    }
    RecordingInterface rebuildUi;
    CommandOutcome rebuilt =
        reconstructSelection("", {{stem + "-trans1.txt", true}}, options, ansi, rebuildUi);
    expectClean(rebuilt, rebuildUi, "untranslated, all other objects", !endsWithEofLine(copy));
    if (isUtf8Version(*ver)) {
      EXPECT_EQ(compareLines(copy, stem + "-trans2.txt", stem + "-trans.dxf"), "");
    } else {
      EXPECT_EQ(testing::compareTexts(copy, stem + "-trans.dxf", *ver, ansi), "");
    }
    for (const char* suffix : {"-trans1.txt", "-trans2.txt", "-trans.bak"})
      fs::remove(stem + suffix);
    jobs += copy + "\t" + stem + "-trans.dxf\n";
    ++drawings;
  }
  EXPECT_GT(drawings, 100);
  if (testing::canRunPythonHelpers()) {  // the outside DXF reader runs in the Linux test run
    EXPECT_EQ(testing::compareWithDxfReader(jobs, dir.path().string(),
                                             testing::jobCount(jobs) - kUnreadableByEzdxf),
              "");
  }
}

}  // namespace
}  // namespace lexdraft
