#include "engines/count_scanner.h"

#include <array>

#include "engines/ascii_words.h"
#include "engines/word_rule.h"
#include "foundations/codecs.h"
#include "foundations/line_reader.h"

namespace lexdraft {
namespace {

bool isTextGroupCode(std::string_view line) {
  return line.size() == 3 && (line == "  1" || line == "  3" || line == "  4" || line == "304");
}

// Marker lines; the flags are read as they stand when the line is met.
void selectObject(CountState& state, const CountOptions& options, std::string_view line) {
  if (line.size() >= 4 && line.starts_with("AcDb")) {
    if (line == "AcDbText" || line == "AcDbAnnotScaleObjectContextData") {
      if (options.dtext) state.objectSelected = true;
    } else if (line == "AcDbMText") {
      if (options.mtext) state.objectSelected = true;
    } else {
      state.objectSelected = options.otherObjects;
    }
  } else if (line == "CELL_VALUE" || line == "ACFD_FIELD_VALUE") {
    if (options.dtext) state.objectSelected = true;
  }
}

// Characters that open a formatting run ("\" unless it begins "\U+") and those that may close
// one (";", "}", and "P" after "\").
constexpr std::array<bool, 128> kOpensRun = [] {
  std::array<bool, 128> table{};
  table['\\'] = table['{'] = table['|'] = table['}'] = true;
  return table;
}();
constexpr std::array<bool, 128> kMayCloseRun = [] {
  std::array<bool, 128> table{};
  table[';'] = table['}'] = table['P'] = true;
  return table;
}();

template <class Unit>
bool inTable(const std::array<bool, 128>& table, Unit c) {
  const auto u = static_cast<std::make_unsigned_t<Unit>>(c);
  return u < 128 && table[u];
}

// Calls onSegment for every maximal run of counted characters of a value line. A "\" (but not
// "\U+"), "{", "|" or "}" opens a formatting run; ";", "}" or the "P" of "\P" closes it; the
// characters that open and close a run are not counted, and a run left open swallows the rest of
// the line.
template <class Unit, class OnSegment>
void splitSegments(std::basic_string_view<Unit> line, OnSegment&& onSegment) {
  const std::size_t n = line.size();
  std::size_t p = 0;
  while (p < n) {
    // Counted characters, up to the character that opens a run.
    const std::size_t runStart = p;
    for (; p < n; ++p) {
      const Unit c = line[p];
      if (!inTable(kOpensRun, c)) continue;
      if (c == Unit('\\') && p + 2 < n && line[p + 1] == Unit('U') && line[p + 2] == Unit('+'))
        continue;
      break;
    }
    if (p > runStart) onSegment(line.substr(runStart, p - runStart));
    if (p == n) return;
    // The formatting run, up to and including the character that closes it; "}" both opens and
    // closes one.
    if (line[p] != Unit('}')) {
      for (++p; p < n; ++p) {
        const Unit c = line[p];
        if (inTable(kMayCloseRun, c) && (c != Unit('P') || line[p - 1] == Unit('\\'))) break;
      }
    }
    ++p;
  }
}

void noteSegment(CountState& state, const CountContext& context) {
  ++state.segmentCount;
  if (state.segmentCount % 10 == 0 && context.onTenthSegment) context.onTenthSegment();
}

void countDecodedSegment(CountState& state, const CountContext& context,
                         std::u16string_view segment) {
  state.unescaped.clear();
  appendResolvedUnicodeEscapes(segment, state.unescaped, MalformedEscapes::KeepAsText);
  state.drawingWords +=
      countWords(state.unescaped, context.options.ignoreWordsWithDigits, context.ansi);
}

bool asciiBytesReadAsThemselves(const CodePage& ansi, std::int32_t ver) {
  if (isUtf8Version(ver) || ansi.isUtf8()) return true;
  if (!ansi.isSingleByte()) return false;  // a trail byte may look like "\" or "|"
  // Every byte is one character: those below 128 must be themselves, the others no ASCII.
  for (int b = 0; b < 256; ++b) {
    char byte = static_cast<char>(b);
    std::u16string unit = ansi.decode(std::string_view(&byte, 1));
    if (unit.size() != 1 || (b < 128 ? unit[0] != b : unit[0] < 128)) return false;
  }
  return true;
}

bool opensRun(std::string_view line, std::size_t p) {
  const char c = line[p];
  if (c == '\\') return !(p + 2 < line.size() && line[p + 1] == 'U' && line[p + 2] == '+');
  return c == '{' || c == '|' || c == '}';
}

// Where a value line holds plain ASCII, its segments are counted as they are cut, without
// decoding; a segment that holds an escape or a byte from 128 up is decoded and counted apart.
void countAsciiValueLine(CountState& state, const CountContext& context, std::string_view line) {
  const std::size_t n = line.size();
  const std::uint32_t ignoreDigitWords = context.options.ignoreWordsWithDigits ? 1 : 0;
  classifyLine(line, state.blocks);
  std::size_t p = 0;
  while (p < n) {
    const std::size_t runStart = p;
    WordTally tally{ignoreDigitWords};
    p = nextMarked(state.blocks, &ByteBlock::stop, p, n);
    tallyRange(state.blocks, runStart, p, tally);
    bool plain = true;
    while (p < n && !opensRun(line, p)) {
      plain = false;
      p = nextMarked(state.blocks, &ByteBlock::stop, p + 1, n);
    }
    if (p > runStart) {
      noteSegment(state, context);
      if (plain) {
        state.drawingWords += tally.finish();
      } else {
        state.decoded.clear();
        appendDecodedDrawingText(line.substr(runStart, p - runStart), context.ver, context.ansi,
                                 state.decoded);
        countDecodedSegment(state, context, state.decoded);
      }
    }
    if (p == n) return;
    // The run ends at its closer ("}" opens and closes one of its own) or with the line.
    if (line[p] != '}') p = nextMarked(state.blocks, &ByteBlock::closer, p + 1, n);
    ++p;
  }
}

}  // namespace

CountContext::CountContext(CountOptions options, CodePage ansi, std::int32_t ver,
                           std::function<void()> onTenthSegment)
    : options(options), ansi(std::move(ansi)), ver(ver), onTenthSegment(std::move(onTenthSegment)) {
  splitBytes = asciiBytesReadAsThemselves(this->ansi, ver);
  asciiFastPath = splitBytes && representsAsciiExceptQuestionMark(this->ansi);
}

void countValueLine(CountState& state, const CountContext& context, std::string_view line) {
  if (context.asciiFastPath) {
    countAsciiValueLine(state, context, line);
    return;
  }
  if (context.splitBytes) {
    splitSegments(line, [&](std::string_view segment) {
      noteSegment(state, context);
      state.decoded.clear();
      appendDecodedDrawingText(segment, context.ver, context.ansi, state.decoded);
      countDecodedSegment(state, context, state.decoded);
    });
    return;
  }
  // Multi-byte ANSI text is cut where its characters are, which only decoding shows.
  state.decoded.clear();
  appendDecodedDrawingText(line, context.ver, context.ansi, state.decoded);
  splitSegments(std::u16string_view(state.decoded), [&](std::u16string_view segment) {
    noteSegment(state, context);
    countDecodedSegment(state, context, segment);
  });
}

void countLine(CountState& state, const CountContext& context, std::string_view line) {
  if (state.textNext) countValueLine(state, context, line);
  state.textNext = false;

  if (state.previousLineIsSectionCode && (line == "HEADER" || line == "CLASSES")) {
    state.inHeaderOrClasses = true;
    state.objectSelected = false;
  } else if (state.inHeaderOrClasses && line == "ENDSEC") {
    state.inHeaderOrClasses = false;
  }
  state.previousLineIsSectionCode = line == "  2";
  if (state.inHeaderOrClasses) return;

  selectObject(state, context.options, line);
  if (state.objectSelected && isTextGroupCode(line)) state.textNext = true;
}

std::uint64_t countDrawingLines(AnsiLineReader& lines, const CountContext& context) {
  CountState state;
  std::string_view line;
  while (lines.next(line)) countLine(state, context, line);
  return state.drawingWords;
}

}  // namespace lexdraft
