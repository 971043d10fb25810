// The analysis as a table for the log and as CSV.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "commands/analysis_command.h"
#include "foundations/output_file.h"
#include "foundations/utf8.h"

namespace lexdraft {
namespace {

// The order of the titles must match groupsOf(), and that of the column headings valuesOf():
// figures and headings are paired by position alone.
constexpr std::array<const char*, 4> kGroups = {"All", "New", "Repeated within drawing",
                                                "Repeated from earlier drawing"};
constexpr std::array<const char*, 4> kColumns = {"Segments", "Words", "Chars", "With spaces"};
// The first group has no prefix, so its headings consist of the column name; the others end in a
// space that separates the two.
constexpr std::array<const char*, 4> kCsvGroups = {"", "New ", "Repeated within ",
                                                   "Repeated across "};
constexpr std::array<const char*, 4> kCsvColumns = {"segments", "words", "characters",
                                                    "characters with spaces"};
constexpr std::string_view kGap = "  ";

// The pointers refer into figures, which must outlive the array.
std::array<const TextFigures*, 4> groupsOf(const RepetitionFigures& figures) {
  return {&figures.all, &figures.fresh, &figures.repeatedWithin, &figures.repeatedAcross};
}

std::array<std::uint64_t, 4> valuesOf(const TextFigures& figures) {
  return {figures.segments, figures.words, figures.characters, figures.charactersWithSpaces};
}

// Characters of UTF-8 text: the columns it takes.
std::size_t columnsOf(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Padding goes by characters, not bytes, so names with accents line up. Text wider than the column
// is returned whole; the minimum keeps the unsigned subtraction from wrapping.
std::string padLeft(const std::string& text, std::size_t width) {
  return std::string(width - std::min(width, columnsOf(text)), ' ') + text;
}

std::string padRight(const std::string& text, std::size_t width) {
  return text + std::string(width - std::min(width, columnsOf(text)), ' ');
}

// Text that is not UTF-8 has its bytes shown as U+FFFD.
std::string asUtf8(std::string_view text) {
  return isValidUtf8(text) ? std::string(text) : encodeUtf8(decodeUtf8(text));
}

// A field is quoted only when it holds a comma, a quote or a line break, and quotes inside are
// doubled: a"b,c becomes "a""b,c".
std::string csvField(std::string_view text) {
  std::string field = asUtf8(text);
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

// Formats the cells of all rows first, since the widths depend on them, then sets the widths, and
// only then writes the lines. The lines end in CR LF.
std::string analysisTable(const AnalysisResult& result, const std::string& groupingSeparator) {
  struct Row {
    std::string name;
    // Four groups of four values in one run: column c of group g is cell g * 4 + c.
    std::array<std::string, 16> cells;
    bool failed = false;
  };
  std::vector<Row> rows;
  auto rowOf = [&](const std::string& name, const RepetitionFigures& figures) {
    Row row{asUtf8(name), {}, false};
    std::size_t at = 0;
    for (const TextFigures* group : groupsOf(figures))
      for (std::uint64_t value : valuesOf(*group))
        row.cells[at++] = formatCount(value, groupingSeparator);
    return row;
  };
  for (const DrawingAnalysis& drawing : result.drawings) {
    if (drawing.error.empty()) {
      rows.push_back(rowOf(drawing.name, drawing.figures));
    } else {
      // The cells stay empty, so a failed drawing can widen the name column but not the number
      // columns.
      rows.push_back(Row{asUtf8(drawing.name), {}, true});
    }
  }
  // The total has to be among the rows before the widths are measured, as its numbers can be the
  // longest.
  rows.push_back(rowOf("Total", result.total));

  std::size_t nameWidth = columnsOf("Drawing");
  for (const Row& row : rows) nameWidth = std::max(nameWidth, columnsOf(row.name));
  std::array<std::size_t, 16> widths{};
  for (std::size_t i = 0; i < 16; ++i) {
    // The four headings repeat in each group, hence the remainder: cell 6 is under heading 2,
    // "Chars".
    widths[i] = columnsOf(kColumns[i % 4]);
    for (const Row& row : rows) widths[i] = std::max(widths[i], columnsOf(row.cells[i]));
  }
  // A group's title spans its four columns; a longer one widens the first of them.
  for (std::size_t g = 0; g < 4; ++g) {
    // Four columns and the three gaps between them. The headings alone make this at least 8 + 5 +
    // 5 + 11 + 6 = 35, so a title of 29 characters fits and one of 40 would widen the first column
    // by at least 1 and at most 5.
    std::size_t span =
        widths[g * 4] + widths[g * 4 + 1] + widths[g * 4 + 2] + widths[g * 4 + 3] + 3 * kGap.size();
    if (columnsOf(kGroups[g]) > span) widths[g * 4] += columnsOf(kGroups[g]) - span;
  }

  std::string groupLine = std::string(nameWidth, ' ');
  std::string columnLine = padRight("Drawing", nameWidth);
  for (std::size_t g = 0; g < 4; ++g) {
    // Has to give the same width as the span above, or the titles drift away from their columns.
    std::size_t span = 3 * kGap.size();
    for (std::size_t c = 0; c < 4; ++c) {
      span += widths[g * 4 + c];
      // Two gaps set a group apart from what stands before it; one gap separates the columns
      // inside it.
      columnLine += std::string(c == 0 ? 2 * kGap.size() : kGap.size(), ' ');
      columnLine += padLeft(kColumns[c], widths[g * 4 + c]);
    }
    groupLine += std::string(2 * kGap.size(), ' ') + padRight(kGroups[g], span);
  }
  while (!groupLine.empty() && groupLine.back() == ' ') groupLine.pop_back();
  std::string table = groupLine + "\r\n" + columnLine + "\r\n";
  for (const Row& row : rows) {
    std::string line = padRight(row.name, nameWidth);
    if (row.failed) {
      line += std::string(2 * kGap.size(), ' ') + "Not counted";
    } else {
      for (std::size_t i = 0; i < 16; ++i) {
        line += std::string(i % 4 == 0 ? 2 * kGap.size() : kGap.size(), ' ');
        line += padLeft(row.cells[i], widths[i]);
      }
    }
    table += line + "\r\n";
  }
  return table;
}

std::string analysisCsv(const AnalysisResult& result) {
  // The literal is in two parts because a hex escape takes in as many hex digits as follow: the
  // "D" of "Drawing" would become part of the last byte.
  std::string csv =
      "\xEF\xBB\xBF"
      "Drawing";
  for (std::size_t g = 0; g < 4; ++g) {
    for (const char* column : kCsvColumns) {
      std::string heading = std::string(kCsvGroups[g]) + column;
      // Matters for the first group, where "segments" becomes "Segments"; the other headings
      // already begin with a capital.
      heading[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(heading[0])));
      csv += "," + heading;
    }
  }
  csv += ",Error\r\n";
  // Each value brings its comma in front, so the result can follow the first field directly. The
  // numbers are not grouped, as a grouping comma would split a field.
  auto cellsOf = [](const RepetitionFigures& figures) {
    std::string cells;
    for (const TextFigures* group : groupsOf(figures))
      for (std::uint64_t value : valuesOf(*group)) cells += "," + std::to_string(value);
    return cells;
  };
  for (const DrawingAnalysis& drawing : result.drawings) {
    csv += csvField(drawing.path);
    // Both kinds of row have 18 fields: the path, 16 figures and the error. For a failed drawing
    // 16 commas leave the figures empty and one more opens the error; a counted one ends with a
    // comma and an empty error.
    csv += drawing.error.empty() ? cellsOf(drawing.figures) + ","
                                 : std::string(16, ',') + "," + csvField(drawing.error);
    csv += "\r\n";
  }
  csv += "Total" + cellsOf(result.total) + ",\r\n";
  return csv;
}

// commit() comes last, so an exception while the text is built or written leaves it uncalled.
void saveAnalysisCsv(const std::string& path, const AnalysisResult& result) {
  OutputFile file(path);
  file.write(analysisCsv(result));
  file.commit();
}

}  // namespace lexdraft
