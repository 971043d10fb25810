// Extracting a drawing and re-constructing it without translating gives the same drawing; a
// translated pair puts its texts where the old ones stood. Checked on every corpus drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "extract/extract_command.h"
#include "foundations/codecs.h"
#include "foundations/error.h"
#include "foundations/line_reader.h"
#include "foundations/utf8.h"
#include "foundations/version_probe.h"
#include "rebuild/rebuild_command.h"
#include "rebuild/resplit.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

namespace fs = std::filesystem;
using testing::RecordingInterface;
using testing::TempDir;

constexpr char kPrefixLatin[] = "[[T]]";
constexpr char kPrefixChinese[] = "\u3010\u8BD1\u3011";  // 【译】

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

std::optional<std::int32_t> drawingVersion(const std::string& path) {
  try {
    AnsiLineReader reader(path);
    return readDrawingVersion(reader);
  } catch (const Error&) {
    return std::nullopt;
  }
}

// The code page named by "$DWGCODEPAGE" ("ANSI_1251" is windows-1251), as a user would set it.
CodePage codePageOf(const std::string& path) {
  AnsiLineReader reader(path);
  std::string_view line;
  while (reader.next(line)) {
    if (line != "$DWGCODEPAGE") continue;
    if (!reader.next(line) || !reader.next(line)) break;
    std::string value(line);
    if (value.starts_with("ANSI_")) {
      try {
        return CodePage::open("windows-" + value.substr(5));
      } catch (const Error&) {
      }
    }
    break;
  }
  return CodePage::windows1252();
}

std::vector<std::string> readLines(const std::string& path) {
  AnsiLineReader reader(path);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  return lines;
}

// A drawing as group-code/value pairs, with the group-3 chunks in front of a group-1 value joined
// into it and blank group-3 values made empty: the two things re-construction may change.
struct Pair {
  std::string code;
  std::string value;
  bool text = false;  // the value is (part of) a text value of the skeleton
  std::size_t line = 0;
};

std::vector<Pair> normalisedPairs(const std::vector<std::string>& lines,
                                  const std::vector<bool>& textLines) {
  std::vector<Pair> raw;
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    bool text = i + 1 < textLines.size() && textLines[i + 1];
    raw.push_back(Pair{lines[i], i + 1 < lines.size() ? lines[i + 1] : "", text, i + 1});
  }
  auto blank = [](const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; };
  std::vector<Pair> pairs;
  for (std::size_t k = 0; k < raw.size();) {
    std::size_t end = k;
    while (end < raw.size() && raw[end].code == "  3") ++end;
    if (end > k && end < raw.size() && raw[end].code == "  1") {
      Pair joined{"  1", "", false, raw[k].line};
      for (std::size_t j = k; j <= end; ++j) {
        joined.value += raw[j].value;
        joined.text = joined.text || raw[j].text;
      }
      pairs.push_back(joined);
      k = end + 1;
    } else if (end > k) {
      for (; k < end; ++k) {
        pairs.push_back(raw[k]);
        if (blank(pairs.back().value)) pairs.back().value.clear();
      }
    } else {
      pairs.push_back(raw[k++]);
    }
  }
  return pairs;
}

// Skeleton lines that stand for text values: those with identifiers, and the empty chunk places.
std::vector<bool> textValueLines(const std::string& skeletonPath) {
  UnicodeLineReader skeleton(skeletonPath);
  std::vector<bool> text;
  std::u16string_view line;
  while (skeleton.next(line)) {
    bool id = line.empty();
    for (std::size_t p = 0; !id && p + 10 <= line.size(); ++p) {
      id = line[p] == u'#' && line[p + 1] == u'#' && line[p + 8] == u'#' && line[p + 9] == u'#' &&
           line[p + 2] >= u'0' && line[p + 2] <= u'9';
    }
    text.push_back(id);
  }
  return text;
}

std::u16string resolved(const std::string& utf8) {
  return Uni(utf8ToUtf16(utf8), MalformedEscapes::KeepAsText);
}

// For UTF-8 drawings: every line that is no text value comes back byte for byte, every text value
// as the same text. Returns the first difference.
std::string compareLines(const std::string& original, const std::string& skeleton,
                         const std::string& rebuilt) {
  std::vector<std::string> originalLines = readLines(original);
  std::vector<bool> text = textValueLines(skeleton);
  if (text.size() != originalLines.size()) return "the skeleton has another line count";
  std::vector<Pair> expected = normalisedPairs(originalLines, text);
  std::vector<Pair> actual = normalisedPairs(readLines(rebuilt), {});
  for (std::size_t k = 0; k < std::min(expected.size(), actual.size()); ++k) {
    const Pair& e = expected[k];
    const Pair& a = actual[k];
    bool same =
        e.code == a.code && (e.text ? resolved(e.value) == resolved(a.value) : e.value == a.value);
    if (!same) {
      return "line " + std::to_string(e.line) + ": \"" + e.code + "\" \"" + e.value.substr(0, 80) +
             "\" came back as \"" + a.code + "\" \"" + a.value.substr(0, 80) + "\"";
    }
  }
  if (expected.size() != actual.size()) return "another number of group-code/value pairs";
  return "";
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
      text += utf8ToUtf16(++segments % 2 ? kPrefixLatin : kPrefixChinese);
      segmentNext = false;
    } else {
      segmentNext = line.starts_with(u"##");
    }
    text += line;
    text += u"\r\n";
  }
  std::string bytes;
  if (encoding == 0) {
    bytes = utf16ToUtf8(text);
  } else {
    bytes = encoding == 1 ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t u : text) {
      char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
      bytes += encoding == 1 ? std::string{lo, hi} : std::string{hi, lo};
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
    std::u16string text = Uni(Decodificar(line, ver, ansi), MalformedEscapes::KeepAsText);
    latin += occurrences(text, utf8ToUtf16(kPrefixLatin));
    chinese += occurrences(text, utf8ToUtf16(kPrefixChinese));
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
  std::string name = fs::relative(drawing, LEXDRAFT_CORPUS).string();
  std::replace(name.begin(), name.end(), '/', '_');
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

void expectClean(const CommandOutcome& outcome, const RecordingInterface& ui,
                 const std::string& what) {
  EXPECT_FALSE(outcome.failed) << what << ": " << outcome.failureCause;
  EXPECT_EQ(outcome.missingSegments, 0u) << what;
  EXPECT_EQ(outcome.completed, 1u) << what;
  EXPECT_TRUE(ui.messages.empty())
      << what << ": " << (ui.messages.empty() ? "" : ui.messages[0].text);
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

    RecordingInterface rebuildUi;
    CommandOutcome rebuilt =
        reconstructSelection("", {{stem + "-trans1.txt", true}}, options, ansi, rebuildUi);
    expectClean(rebuilt, rebuildUi, "untranslated");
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
    expectClean(translated, translatedUi, "translated");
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

  const std::string jobsFile = dir.file("jobs.txt");
  const std::string report = dir.file("report.txt");
  testing::writeFile(jobsFile, jobs);
  const std::string script =
      fs::path(LEXDRAFT_TEST_DATA).parent_path() / "rebuild" / "compare_drawings.py";
  const std::string command =
      "/usr/bin/python3 '" + script + "' '" + jobsFile + "' > '" + report + "' 2>&1";
  int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << testing::readFile(report);
}

}  // namespace
}  // namespace lexdraft
