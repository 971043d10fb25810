// The word count's scanner. It reads drawings differently from the extraction scanner: group-3
// chunks are counted apart, an object stays selected after its texts, and only "\U+" with a
// capital U is an escape.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engines/ascii_words.h"
#include "foundations/code_page.h"
#include "foundations/line_reader.h"

namespace lexdraft {

// Which objects are counted, and whether words holding a digit are left out.
struct CountOptions {
  bool ignoreWordsWithDigits = true;
  bool mtext = true;
  bool dtext = true;
  bool otherObjects = false;
};

// What one drawing's count reads besides its lines.
struct CountContext {
  CountOptions options;
  CodePage ansi;
  std::int32_t ver = 0;
  std::function<void()> onTenthSegment;  // after every tenth segment

  CountContext(CountOptions options, CodePage ansi, std::int32_t ver,
               std::function<void()> onTenthSegment = {});

  // How value lines are cut: on their bytes where every byte below 128 is the ASCII character
  // (UTF-8 text, single-byte code pages), on decoded text otherwise.
  bool splitBytes = true;
  // Segments of plain ASCII need no decoding: ASCII bytes read as themselves and the code page
  // represents every ASCII character but "?".
  bool asciiFastPath = true;
};

// The state of one drawing's count, fresh for each drawing.
struct CountState {
  bool objectSelected = false;
  bool textNext = false;
  bool previousLineIsSectionCode = false;  // "  2": a section name follows
  bool inHeaderOrClasses = false;          // HEADER and CLASSES hold no texts
  std::uint64_t segmentCount = 0;
  std::uint64_t drawingWords = 0;
  // Working buffers, kept to avoid an allocation per segment.
  std::u16string decoded;
  std::u16string unescaped;
  std::vector<ByteBlock> blocks;
};

// Counts the words of every line of the reader.
std::uint64_t countDrawingLines(AnsiLineReader& lines, const CountContext& context);

// Handles one drawing line (value lines included).
void countLine(CountState& state, const CountContext& context, std::string_view line);
// Cuts one value line into segments between formatting runs and counts their words.
void countValueLine(CountState& state, const CountContext& context, std::string_view line);

}  // namespace lexdraft
