#include "support/drawing_comparison.h"

#include <algorithm>
#include <cctype>

#include "foundations/codecs.h"
#include "foundations/line_reader.h"
#include "foundations/utf8.h"
#include "foundations/version_probe.h"

namespace lexdraft::testing {
namespace {

// A drawing as group-code/value pairs, with the group-3 chunks of an MTEXT object joined into its
// group-1 value and blank MTEXT chunks made empty: the two things re-construction may change. A
// group-3 value outside MTEXT (the last line beginning "acdb" in any case was not "AcDbMText")
// must come back as it was.
struct Pair {
  std::string code;
  std::string value;
  bool text = false;  // the value is (part of) a text value of the skeleton
  std::size_t line = 0;
  bool inMText = false;
};

bool startsWithAcdbAnyCase(const std::string& s) {
  if (s.size() < 4) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != "acdb"[i]) return false;
  return true;
}

std::vector<Pair> normalisedPairs(const std::vector<std::string>& lines,
                                  const std::vector<bool>& textLines) {
  std::vector<Pair> raw;
  bool inMText = false;
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    for (std::size_t k = i; k < std::min(i + 2, lines.size()); ++k)
      if (startsWithAcdbAnyCase(lines[k])) inMText = lines[k] == "AcDbMText";
    bool text = i + 1 < textLines.size() && textLines[i + 1];
    raw.push_back(Pair{lines[i], i + 1 < lines.size() ? lines[i + 1] : "", text, i + 1, inMText});
  }
  auto blank = [](const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; };
  auto isChunk = [](const Pair& p) { return p.code == "  3" && p.inMText; };
  // Chunks wait for their object's group-1 value, other pairs between them and it going on as
  // they are; the object ending first leaves them as they were written.
  std::vector<Pair> pairs;
  std::vector<Pair> chunks;
  auto keepChunks = [&] {
    for (Pair& chunk : chunks) {
      if (blank(chunk.value)) chunk.value.clear();
      pairs.push_back(std::move(chunk));
    }
    chunks.clear();
  };
  for (Pair& pair : raw) {
    if (isChunk(pair)) {
      chunks.push_back(std::move(pair));
    } else if (!chunks.empty() && pair.code == "  1") {
      Pair joined{"  1", "", false, chunks.front().line, true};
      for (const Pair& chunk : chunks) {
        joined.value += chunk.value;
        joined.text = joined.text || chunk.text;
      }
      joined.value += pair.value;
      joined.text = joined.text || pair.text;
      chunks.clear();
      pairs.push_back(std::move(joined));
    } else {
      // Group code 0, however padded, ends the object.
      const bool objectEnds = !pair.code.empty() && pair.code.back() == '0' &&
                              pair.code.find_first_not_of(' ') + 1 == pair.code.size();
      if (objectEnds || !pair.inMText) keepChunks();
      pairs.push_back(std::move(pair));
    }
  }
  keepChunks();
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
  return resolveUnicodeEscapes(decodeUtf8(utf8), MalformedEscapes::KeepAsText);
}

}  // namespace

std::vector<std::string> readLines(const std::string& path) {
  AnsiLineReader reader(path);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  return lines;
}

bool textValueOutOfStep(const std::string& skeleton) {
  const std::vector<bool> text = textValueLines(skeleton);
  for (std::size_t i = 0; i < text.size(); i += 2)
    if (text[i]) return true;
  return false;
}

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

std::string compareTexts(const std::string& original, const std::string& rebuilt, std::int32_t ver,
                         const CodePage& ansi) {
  // Up to AC1018 re-construction writes a C1 control character (from an escape such as
  // "\U+0089") as the byte of its value, which reads back as the code page's character.
  auto text = [&](const std::string& bytes) {
    std::u16string resolved =
        resolveUnicodeEscapes(decodeDrawingText(bytes, ver, ansi), MalformedEscapes::KeepAsText);
    if (!isUtf8Version(ver)) {
      for (char16_t& c : resolved) {
        if (c < 0x80 || c > 0x9F) continue;
        const char byte = static_cast<char>(c);
        const std::u16string read = ansi.decode(std::string_view(&byte, 1));
        if (read.size() == 1) c = read[0];
      }
    }
    return resolved;
  };
  std::vector<Pair> expected = normalisedPairs(readLines(original), {});
  std::vector<Pair> actual = normalisedPairs(readLines(rebuilt), {});
  for (std::size_t k = 0; k < std::min(expected.size(), actual.size()); ++k) {
    const Pair& e = expected[k];
    const Pair& a = actual[k];
    // A drawing cut short or made up may hold any text where a group code stands; it comes back
    // as every line does.
    if (text(e.code) != text(a.code) || text(e.value) != text(a.value)) {
      return "line " + std::to_string(e.line) + ": \"" + e.code + "\" \"" + e.value.substr(0, 80) +
             "\" came back as \"" + a.code + "\" \"" + a.value.substr(0, 80) + "\"";
    }
  }
  if (expected.size() != actual.size()) return "another number of group-code/value pairs";
  return "";
}

}  // namespace lexdraft::testing
