/*
 * Splits a drawing into numbered text segments for translation and a skeleton that holds
 * everything else, with a mark such as ##000001## where each segment was. scanLine() decides from
 * the lines before whether a line is a text value, splitTextValue() parts such a value into
 * formatting and plain runs, and emitSegment() numbers a run and writes it to both files.
 * ScannerState carries the flags from line to line, so the lines must come in file order.
 */
#include "extract/scanner.h"

#include "foundations/codecs.h"
#include "foundations/error.h"

namespace lexdraft {
namespace {

enum class Marker { None, Text, MText, Leader, Other };

// Named markers select by their option; other "AcDb" lines select by chkOtros.
Marker classifyMarker(std::string_view line) {
  if (line == "AcDbText" || line == "TEXT" || line == "CELL_VALUE" || line == "ACFD_FIELD_VALUE")
    return Marker::Text;
  if (line == "AcDbMText") return Marker::MText;
  if (line == "AcDbMLeader" || line == "AcDbAnnotScaleObjectContextData") return Marker::Leader;
  // Must follow the exact names, since "AcDbText" and others above begin with "AcDb" too.
  if (line.starts_with("AcDb")) return Marker::Other;
  return Marker::None;
}

// Codes are compared with their padding: "  1" matches, a bare "1" does not.
bool isTextGroupCode(std::string_view line) {
  return line == "  1" || line == "  3" || line == "  4" || line == "304";
}

bool isAscii(std::string_view bytes) {
  unsigned char any = 0;
  for (unsigned char b : bytes) any |= b;
  return any < 0x80;
}

char16_t upper(char16_t c) {
  return c >= u'a' && c <= u'z' ? c - 32 : c;
}

void writeSkeletonLine(ScannerState& state, ScanTarget& target, std::string_view line) {
  if (line.empty()) {
    target.skeletonFile.writeLine(u" ");
  } else if (line == " ") {
    // A real one-space line must not read back as an empty drawing line.
    target.skeletonFile.writeLine(u"\\U+0020");
  } else if (isAscii(line)) {
    target.skeletonFile.writeAscii(line);
    target.skeletonFile.write(u"\r\n");
  } else {
    state.decoded.clear();
    appendDecodificar(line, target.ver, target.ansi, state.decoded);
    target.skeletonFile.writeLine(state.decoded);
  }
}

// The first seven characters of the line as read.
std::u16string firstSeven(std::string_view line, const CodePage& ansi) {
  // At up to four bytes a character, 28 bytes are enough for seven, so long lines are not decoded
  // whole. A character cut at the 28th byte lies beyond the seven kept.
  return ansi.decode(line.substr(0, 7 * 4)).substr(0, 7);
}

void collectCoordinates(ScannerState& state, ScanTarget& target, std::string_view line) {
  // X starts the text anew while Y and Z add to it, so they must come in that order: "12.345678",
  // "7.5" and "0.0" give "(12.3456,7.5,0.0)".
  if (state.wantX) state.coordText = u"(" + firstSeven(line, target.ansi);
  if (state.wantY) state.coordText += u"," + firstSeven(line, target.ansi);
  if (state.wantZ) state.coordText += u"," + firstSeven(line, target.ansi) + u")";
  state.wantX = state.wantY = state.wantZ = false;
}

void selectObject(ScannerState& state, const ScanOptions& options, std::string_view line) {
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
      // Assigns where the named markers only switch on: with otros off, any other "AcDb" line ends
      // an earlier selection, while a named marker whose option is off leaves it as it was.
      state.objectSelected = options.otros;
      break;
    case Marker::None:
      break;
  }
}

}  // namespace

void scanDrawing(AnsiLineReader& lines, ScanTarget& target) {
  ScannerState state;
  std::string_view line;
  while (lines.next(line)) {
    try {
      scanLine(state, target, line);
    } catch (const Error& e) {
      // Errors raised while handling a line may not know where they are; those without a file name
      // get the drawing's path and the current line number.
      if (!e.file().empty()) throw;
      throw Error(lines.path(), lines.lineNumber(), e.cause());
    }
  }
}

void scanLine(ScannerState& state, ScanTarget& target, std::string_view line) {
  // An empty value has nothing to translate and goes to the skeleton like any ordinary line.
  if (line.empty()) state.textNext = false;

  std::string_view handled = line;
  bool joined = false;
  if (state.textNext) {
    // A value can come in pieces. For "  3", "Hello ", "  1", "world", the first piece is only
    // stored and leaves an empty skeleton line, which keeps the line count in step; at "world" the
    // joined "Hello world" is split.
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
      state.previousLineIsSectionCode && (handled == "HEADER" || handled == "CLASSES");
  if (entersSection) {
    // Nothing is selected from here to ENDSEC, though the lines still go to the skeleton.
    state.inHeaderOrClasses = true;
    state.objectSelected = false;
  } else if (state.inHeaderOrClasses && handled == "ENDSEC") {
    state.inHeaderOrClasses = false;
  }
  if (!state.inHeaderOrClasses) {
    selectObject(state, target.options, handled);
    // Only announces the next line as a value. The selection lasts until a segment is written, so
    // a "  3" piece does not end it before the closing "  1".
    if (state.objectSelected && isTextGroupCode(handled)) state.textNext = true;
    if (target.options.coordinates && state.objectSelected) {
      if (handled == " 10") state.wantX = true;
      if (handled == " 20") state.wantY = true;
      if (handled == " 30") state.wantZ = true;
    }
  }
  state.previousLineIsChunkCode = handled == "  3";
  state.previousLineIsSectionCode = handled == "  2";
  if (joined) state.chunkText.clear();
}

// Walks the decoded value once, switching between formatting, which goes to the skeleton, and
// plain text, which becomes segments. For {\fArial;Hi} the "{" opens formatting and the ";" closes
// it, "Hi" is gathered, and the "}" ends the run; the skeleton gets {\fArial;##000001##}.
void splitTextValue(ScannerState& state, ScanTarget& target, std::string_view value) {
  std::u16string& d = state.decoded;
  d.clear();
  appendDecodificar(value, target.ver, target.ansi, d);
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
    char16_t c = d[p];
    const bool last = p + 1 == n;
    if (c == u'\\' || c == u'{' || c == u'|') {
      // A \U+ escape stands for a character, so it stays in the translatable run instead of
      // opening formatting.
      bool escape = c == u'\\' && p + 2 < n && upper(d[p + 1]) == u'U' && d[p + 2] == u'+';
      if (!escape) inFormat = true;
    }
    if (c == u'}' && !inFormat) inFormat = true;
    if (!inFormat) state.runText.push_back(c);
    if (!state.runText.empty() && (inFormat || last)) {
      // Pending formatting stood before this run, so it must be written before the run's mark.
      flushFormat();
      emitSegment(state, target);
    }
    if (inFormat) {
      if (pendingLen == 0) pendingFrom = p;
      ++pendingLen;
    }
    if (inFormat && (c == u';' || c == u'}')) inFormat = false;
    // A brace not followed by a backslash is formatting by itself, and text begins right after it:
    // {abc} gives the segment "abc".
    if (inFormat && c == u'{' && !(p + 1 < n && d[p + 1] == u'\\')) inFormat = false;
    // These two codes have no closing ";" and end with their letter: A\PB gives
    // ##000001##\P##000002##.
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
  // The callback is optional, so an empty one is skipped.
  if (state.segmentCount % 10 == 0 && target.onTenthSegment) target.onTenthSegment();
  char16_t id[10] = {u'#', u'#', 0, 0, 0, 0, 0, 0, u'#', u'#'};
  std::uint64_t number = state.segmentCount;
  for (int i = 7; i >= 2; --i) {
    // Digits are filled from the right and the rest become zeros: 42 gives ##000042##.
    id[i] = static_cast<char16_t>(u'0' + number % 10);
    number /= 10;
  }
  std::u16string_view identifier(id, 10);
  target.textFile.write(identifier);
  // The coordinates are not cleared, so all segments of a value carry the same ones, until the
  // next X value replaces them.
  target.textFile.writeLine(state.coordText);
  state.segmentText.clear();
  appendUni(state.runText, state.segmentText);
  target.textFile.writeLine(state.segmentText);
  target.skeletonFile.write(identifier);
  state.runText.clear();
  // The next value needs a new marker line to be taken. The value being split is not cut short, as
  // splitTextValue() does not look at this flag.
  state.objectSelected = false;
}

}  // namespace lexdraft
