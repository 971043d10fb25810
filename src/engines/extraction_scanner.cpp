#include "engines/extraction_scanner.h"

#include <cstdint>
#include <cstring>

#include "foundations/codecs.h"
#include "foundations/error.h"
#include "scan_line_by_line.h"

namespace lexdraft {
namespace {

// State carried from one line to the next; fresh for every drawing.
struct ScannerState {
  bool objectSelected = false;
  bool textNext = false;
  // Only ever compared with "  3": whether the line handled last (after a text value, the joined
  // value) was that group code.
  bool previousLineIsChunkCode = false;
  bool previousLineIsSectionCode = false;  // "  2": a section name follows
  bool inHeaderOrClasses = false;          // HEADER and CLASSES hold no texts
  std::string chunkText;                   // group-3 chunks as read, for the next text value
  std::uint64_t segmentCount = 0;
  std::u16string coordText;
  bool wantX = false;
  bool wantY = false;
  bool wantZ = false;
  // Working buffers, kept to avoid an allocation per line.
  std::u16string runText;
  std::u16string decoded;
  std::u16string segmentText;
};

// Writes the one skeleton line of a joined text value and its segments.
void splitTextValue(ScannerState& state, ScanTarget& target, std::string_view value);
void emitSegment(ScannerState& state, ScanTarget& target);

enum class Marker { None, Text, MText, Leader, Other };

// Whole-line comparison with a literal; the fixed length lets the compiler compare in place.
template <std::size_t N>
bool is(std::string_view line, const char (&literal)[N]) {
  return line.size() == N - 1 && std::memcmp(line.data(), literal, N - 1) == 0;
}

// Named markers select by their option; other "AcDb" lines select by the option for other objects.
[[gnu::always_inline]] inline Marker classifyMarker(std::string_view line) {
  // Most lines are group codes and numbers: every marker is longer than three characters and
  // starts with "A", "T" or "C".
  if (line.size() < 4) return Marker::None;
  switch (line[0]) {
    case 'A':
      if (std::memcmp(line.data(), "AcDb", 4) == 0) {
        if (is(line, "AcDbText")) return Marker::Text;
        if (is(line, "AcDbMText")) return Marker::MText;
        if (is(line, "AcDbMLeader") || is(line, "AcDbAnnotScaleObjectContextData"))
          return Marker::Leader;
        return Marker::Other;
      }
      return is(line, "ACFD_FIELD_VALUE") ? Marker::Text : Marker::None;
    case 'T':
      return is(line, "TEXT") ? Marker::Text : Marker::None;
    case 'C':
      return is(line, "CELL_VALUE") ? Marker::Text : Marker::None;
    default:
      return Marker::None;
  }
}

bool isTextGroupCode(std::string_view line) {
  return is(line, "  1") || is(line, "  3") || is(line, "  4") || is(line, "304");
}

char16_t upper(char16_t c) {
  return c >= u'a' && c <= u'z' ? c - 32 : c;
}

[[gnu::noinline]] void writeDecodedSkeletonLine(ScannerState& state, ScanTarget& target,
                                                std::string_view line) {
  state.decoded.clear();
  appendDecodedDrawingText(line, target.ver, target.ansi, state.decoded);
  target.skeletonFile.writeLine(state.decoded);
}

[[gnu::always_inline]] inline void writeSkeletonLine(ScannerState& state, ScanTarget& target,
                                                     std::string_view line) {
  UnicodeLineWriter& skeleton = target.skeletonFile;
  if (line.size() <= 1) {
    if (line.empty()) {
      skeleton.writeLine(u" ");
      return;
    }
    if (line[0] == ' ') {
      // A real one-space line must not read back as an empty drawing line.
      skeleton.writeLine(u"\\U+0020");
      return;
    }
  }
  if (skeleton.writeAsciiLine(line)) return;
  writeDecodedSkeletonLine(state, target, line);
}

// The first seven characters of the line as read.
std::u16string firstSeven(std::string_view line, const CodePage& ansi) {
  return ansi.decode(line.substr(0, 7 * 4)).substr(0, 7);
}

void collectCoordinates(ScannerState& state, ScanTarget& target, std::string_view line) {
  if (state.wantX) {
    state.coordText.clear();
    state.coordText.push_back(u'(');
    state.coordText += firstSeven(line, target.ansi);
  }
  if (state.wantY) {
    state.coordText += u",";
    state.coordText += firstSeven(line, target.ansi);
  }
  if (state.wantZ) {
    state.coordText += u",";
    state.coordText += firstSeven(line, target.ansi);
    state.coordText += u")";
  }
  state.wantX = state.wantY = state.wantZ = false;
}

[[gnu::always_inline]] inline void selectObject(ScannerState& state, const ScanOptions& options,
                                                std::string_view line) {
  switch (classifyMarker(line)) {
    case Marker::Text:
      if (options.dtext) state.objectSelected = true;
      break;
    case Marker::MText:
      if (options.mtext) state.objectSelected = true;
      break;
    case Marker::Leader:
      if (options.leader) state.objectSelected = true;
      break;
    case Marker::Other:
      state.objectSelected = options.otherObjects;
      break;
    case Marker::None:
      break;
  }
}

}  // namespace

namespace {

// A line of three characters (group codes) as one number, so that a line is compared with every
// group code of interest at once.
constexpr std::uint32_t codeKey(const char (&code)[4]) {
  return static_cast<unsigned char>(code[0]) | static_cast<unsigned char>(code[1]) << 8 |
         static_cast<unsigned char>(code[2]) << 16;
}
std::uint32_t codeKey(std::string_view line) {
  return static_cast<unsigned char>(line[0]) | static_cast<unsigned char>(line[1]) << 8 |
         static_cast<unsigned char>(line[2]) << 16;
}

// Every case, including the rare ones: text values, coordinates, section starts, HEADER and
// CLASSES.
[[gnu::noinline]] void scanAnyLine(ScannerState& state, ScanTarget& target, std::string_view line) {
  if (line.empty()) state.textNext = false;

  std::string_view handled = line;
  bool joined = false;
  if (state.textNext) {
    if (state.previousLineIsChunkCode) {
      state.chunkText.append(line);
      target.skeletonFile.write(u"\r\n");
    } else if (state.chunkText.empty()) {
      splitTextValue(state, target, line);
    } else {
      state.chunkText.append(line);
      splitTextValue(state, target, state.chunkText);
      // From here on the line stands for the joined value; it is emptied after the last step.
      handled = state.chunkText;
      joined = true;
    }
  } else {
    writeSkeletonLine(state, target, line);
    if (state.wantX || state.wantY || state.wantZ) collectCoordinates(state, target, line);
  }
  state.textNext = false;

  bool entersSection =
      state.previousLineIsSectionCode && (is(handled, "HEADER") || is(handled, "CLASSES"));
  if (entersSection) {
    state.inHeaderOrClasses = true;
    state.objectSelected = false;
  } else if (state.inHeaderOrClasses && is(handled, "ENDSEC")) {
    state.inHeaderOrClasses = false;
  }
  if (!state.inHeaderOrClasses) {
    selectObject(state, target.options, handled);
    if (state.objectSelected && isTextGroupCode(handled)) state.textNext = true;
    if (target.options.includeCoordinates && state.objectSelected) {
      if (is(handled, " 10")) state.wantX = true;
      if (is(handled, " 20")) state.wantY = true;
      if (is(handled, " 30")) state.wantZ = true;
    }
  }
  state.previousLineIsChunkCode = is(handled, "  3");
  state.previousLineIsSectionCode = is(handled, "  2");
  if (joined) state.chunkText.clear();
}

// Whether scanOrdinaryLine can take the next line: no text value or coordinate due, outside HEADER
// and CLASSES and not after a section code.
bool isOrdinary(const ScannerState& state) {
  return !(state.textNext || state.wantX || state.wantY || state.wantZ ||
           state.previousLineIsSectionCode || state.inHeaderOrClasses);
}

// What scanAnyLine comes down to for most lines, when isOrdinary holds. Returns whether it still
// holds for the next line.
[[gnu::always_inline]] inline bool scanOrdinaryLine(ScannerState& state, ScanTarget& target,
                                                    std::string_view line) {
  writeSkeletonLine(state, target, line);
  if (line.size() != 3) {
    // Markers are longer than three characters.
    if (line.size() > 3) selectObject(state, target.options, line);
    state.previousLineIsChunkCode = false;
    return true;
  }
  std::uint32_t code = codeKey(line);
  bool ordinary = true;
  if (state.objectSelected) {
    if (code == codeKey("  1") || code == codeKey("  3") || code == codeKey("  4") ||
        code == codeKey("304")) {
      state.textNext = true;
      ordinary = false;
    }
    if (target.options.includeCoordinates) {
      if (code == codeKey(" 10")) state.wantX = true;
      if (code == codeKey(" 20")) state.wantY = true;
      if (code == codeKey(" 30")) state.wantZ = true;
      ordinary = ordinary && !(state.wantX || state.wantY || state.wantZ);
    }
  }
  state.previousLineIsChunkCode = code == codeKey("  3");
  bool sectionCode = code == codeKey("  2");
  state.previousLineIsSectionCode = sectionCode;
  return ordinary && !sectionCode;
}

}  // namespace

namespace {

// A line's error without a place gets the drawing's path and the line's number.
[[noreturn]] void rethrowAtLine(const Error& e, const AnsiLineReader& lines) {
  if (!e.file().empty()) throw e;
  throw Error(lines.path(), lines.lineNumber(), e.cause());
}

}  // namespace

void scanDrawing(AnsiLineReader& lines, ScanTarget& target) {
  ScannerState state;
  bool ordinary = isOrdinary(state);
  std::string_view line;
  while (lines.next(line)) {
    try {
      if (ordinary) {
        ordinary = scanOrdinaryLine(state, target, line);
      } else {
        scanAnyLine(state, target, line);
        ordinary = isOrdinary(state);
      }
    } catch (const Error& e) {
      rethrowAtLine(e, lines);
    }
  }
}

void scanDrawingLineByLine(AnsiLineReader& lines, ScanTarget& target) {
  ScannerState state;
  std::string_view line;
  while (lines.next(line)) {
    try {
      scanAnyLine(state, target, line);
    } catch (const Error& e) {
      rethrowAtLine(e, lines);
    }
  }
}

namespace {

void splitTextValue(ScannerState& state, ScanTarget& target, std::string_view value) {
  std::u16string& d = state.decoded;
  d.clear();
  appendDecodedDrawingText(value, target.ver, target.ansi, d);
  state.runText.clear();
  UnicodeLineWriter& skeleton = target.skeletonFile;
  const std::size_t n = d.size();
  if (n == 0) {
    // Only a value cut short by a NUL decodes to nothing; it still has its skeleton line.
    skeleton.write(u"\r\n");
    return;
  }
  bool inFormat = false;
  char16_t previousChar = 0;
  bool hasPrevious = false;
  // Format characters go out in runs rather than one write each.
  std::size_t pendingFrom = 0, pendingLen = 0;
  auto flushFormat = [&] {
    if (pendingLen) skeleton.write(std::u16string_view(d).substr(pendingFrom, pendingLen));
    pendingLen = 0;
  };
  for (std::size_t p = 0; p < n; ++p) {
    if (!inFormat) {
      // Outside formatting only these characters change anything: the others join the run as
      // they are, so they go over in one piece.
      std::size_t q = p;
      while (q < n && d[q] != u'\\' && d[q] != u'{' && d[q] != u'|' && d[q] != u'}') ++q;
      if (q > p) {
        state.runText.append(d, p, q - p);
        if (q == n) {
          // What the last character's step does.
          flushFormat();
          emitSegment(state, target);
          skeleton.write(u"\r\n");
          return;
        }
        previousChar = d[q - 1];
        hasPrevious = true;
        p = q;
      }
    }
    char16_t c = d[p];
    const bool last = p + 1 == n;
    if (c == u'\\' || c == u'{' || c == u'|') {
      bool escape = c == u'\\' && p + 2 < n && upper(d[p + 1]) == u'U' && d[p + 2] == u'+';
      if (!escape) inFormat = true;
    }
    if (c == u'}' && !inFormat) inFormat = true;
    if (!inFormat) state.runText.push_back(c);
    if (!state.runText.empty() && (inFormat || last)) {
      flushFormat();
      emitSegment(state, target);
    }
    if (inFormat) {
      if (pendingLen == 0) pendingFrom = p;
      ++pendingLen;
    }
    if (inFormat && (c == u';' || c == u'}')) inFormat = false;
    if (inFormat && c == u'{' && !(p + 1 < n && d[p + 1] == u'\\')) inFormat = false;
    if ((upper(c) == u'P' || upper(c) == u'L') && hasPrevious && previousChar == u'\\')
      inFormat = false;
    if (last) {
      flushFormat();
      skeleton.write(u"\r\n");
    }
    previousChar = c;
    hasPrevious = true;
  }
}

void emitSegment(ScannerState& state, ScanTarget& target) {
  ++state.segmentCount;
  if (state.segmentCount > kMaxSegmentsPerDrawing) {
    throw Error("", 0,
                "the drawing holds more than 999,999 text segments, more than a translation file "
                "can number");
  }
  if (state.segmentCount % 10 == 0 && target.onTenthSegment) target.onTenthSegment();
  char16_t id[10] = {u'#', u'#', 0, 0, 0, 0, 0, 0, u'#', u'#'};
  std::uint64_t number = state.segmentCount;
  for (int i = 7; i >= 2; --i) {
    id[i] = static_cast<char16_t>(u'0' + number % 10);
    number /= 10;
  }
  std::u16string_view identifier(id, 10);
  target.textFile.write(identifier);
  target.textFile.writeLine(state.coordText);
  state.segmentText.clear();
  appendResolvedUnicodeEscapes(state.runText, state.segmentText);
  target.textFile.writeLine(state.segmentText);
  target.skeletonFile.write(identifier);
  state.runText.clear();
  state.objectSelected = false;
}

}  // namespace
}  // namespace lexdraft
