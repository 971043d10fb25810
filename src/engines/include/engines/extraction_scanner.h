// The extraction scanner: walks a drawing's lines, finds the translatable text values of the chosen
// objects, splits them into formatting runs and segments, and writes the translation file pair.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundations/code_page.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"

namespace lexdraft {

// Identifiers have six digits; re-construction reads no more.
inline constexpr std::uint64_t kMaxSegmentsPerDrawing = 999'999;

// Which objects are extracted, and whether identifier lines carry coordinates.
struct ScanOptions {
  bool dtext = true;
  bool mtext = true;
  bool leader = true;
  bool otherObjects = false;
  bool includeCoordinates = false;
};

// Everything one scan writes to and reads besides the lines.
struct ScanTarget {
  std::int32_t ver = 0;
  const CodePage& ansi;
  ScanOptions options;
  UnicodeLineWriter& textFile;
  UnicodeLineWriter& skeletonFile;
  std::function<void()> onTenthSegment;  // after every tenth segment
};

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

// Runs scanLine over every line of the reader. Errors carry the drawing's path and line number.
void scanDrawing(AnsiLineReader& lines, ScanTarget& target);
void scanLine(ScannerState& state, ScanTarget& target, std::string_view line);
// Writes the one skeleton line of a joined text value and its segments.
void splitTextValue(ScannerState& state, ScanTarget& target, std::string_view value);
void emitSegment(ScannerState& state, ScanTarget& target);

}  // namespace lexdraft
