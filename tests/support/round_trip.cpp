#include "support/round_trip.h"

#include <cstdlib>
#include <filesystem>

#include "foundations/codecs.h"
#include "foundations/error.h"
#include "foundations/line_reader.h"
#include "foundations/utf8.h"
#include "foundations/version_probe.h"
#include "support/test_support.h"

namespace lexdraft::testing {
namespace {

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
  return resolveUnicodeEscapes(decodeUtf8(utf8), MalformedEscapes::KeepAsText);
}

}  // namespace

std::optional<std::int32_t> drawingVersion(const std::string& path) {
  try {
    AnsiLineReader reader(path);
    return readDrawingVersion(reader);
  } catch (const Error&) {
    return std::nullopt;
  }
}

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
  auto text = [&](const std::string& bytes) {
    return resolveUnicodeEscapes(decodeDrawingText(bytes, ver, ansi), MalformedEscapes::KeepAsText);
  };
  std::vector<Pair> expected = normalisedPairs(readLines(original), {});
  std::vector<Pair> actual = normalisedPairs(readLines(rebuilt), {});
  for (std::size_t k = 0; k < std::min(expected.size(), actual.size()); ++k) {
    const Pair& e = expected[k];
    const Pair& a = actual[k];
    if (e.code != a.code || text(e.value) != text(a.value)) {
      return "line " + std::to_string(e.line) + ": \"" + e.code + "\" \"" + e.value.substr(0, 80) +
             "\" came back as \"" + a.code + "\" \"" + a.value.substr(0, 80) + "\"";
    }
  }
  if (expected.size() != actual.size()) return "another number of group-code/value pairs";
  return "";
}

std::string compareWithDxfReader(const std::string& jobs, const std::string& scratchFolder) {
  const std::string jobsFile = scratchFolder + "/jobs.txt";
  const std::string report = scratchFolder + "/report.txt";
  writeFile(jobsFile, jobs);
  const std::string script = LEXDRAFT_COMPARE_DRAWINGS;
  const std::string command =
      "/usr/bin/python3 '" + script + "' '" + jobsFile + "' > '" + report + "' 2>&1";
  int status = std::system(command.c_str());
  return status == 0 ? std::string()
                     : "exit status " + std::to_string(status) + "\n" + readFile(report);
}

}  // namespace lexdraft::testing
