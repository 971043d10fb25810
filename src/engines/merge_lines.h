// The merge line by line, for the engines that run it: the one-pass re-construction hands each
// merged line on as it is written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include "engines/merge.h"
#include "engines/text_lookup.h"
#include "foundations/line_reader.h"
#include "line_buffer.h"
#include "text_style_lines.h"

namespace lexdraft {

// State carried from one skeleton line to the next; fresh for every pair.
struct MergeState {
  // Position inside a font code whose name is being replaced; 0 outside one. Not reset at line
  // ends, so an unclosed name goes on being dropped on the next marker line.
  int fontStep = 0;
  // The character before was a backslash that escapes the next one ("\\").
  bool afterEscapingBackslash = false;
  TextStyleLines textStyles;  // followed only when text styles get a new font file
  std::u16string segment;  // the segment text being put in place, kept to spare allocations
};

// What mergePair does, into a line buffer, handing each drawing line (without its line end) and
// the offset where it starts in the buffer to onLine(std::string_view, std::size_t) before it is
// ended.
template <class OnLine>
void mergeLines(UnicodeLineReader& skeleton, TextLookup& texts, const MergeContext& context,
                LineBuffer& intermediate, OnLine&& onLine);

// When text styles get a new font file: appends the file in place of a text style's font file
// value, nothing in place of its big font, and returns true; returns false for every other line.
// Must see every skeleton line, in order.
bool appendTextStyleFont(MergeState& state, const MergeContext& context, std::u16string_view line,
                         std::string& out);

// Writes a skeleton line without "#" whose characters all go out as single bytes (as most lines
// do) straight into the buffer, without its line end; false, writing nothing, for any other line.
bool appendPlainLine(const MergeContext& context, std::u16string_view line, LineBuffer& out);

// Appends the drawing bytes of one skeleton line, without its line end.
void mergeLine(MergeState& state, const MergeContext& context, TextLookup& texts,
               std::u16string_view line, std::string& out);

template <class OnLine>
void mergeLines(UnicodeLineReader& skeleton, TextLookup& texts, const MergeContext& context,
                LineBuffer& intermediate, OnLine&& onLine) {
  MergeState state;
  std::string out;
  std::u16string_view line;
  const bool styleFonts = !context.styleFontFile.empty();
  while (skeleton.next(line)) {
    const std::size_t start = intermediate.size();
    out.clear();
    if (styleFonts && appendTextStyleFont(state, context, line, out)) {
      intermediate.append(out);
    } else if (!appendPlainLine(context, line, intermediate)) {
      out.clear();
      mergeLine(state, context, texts, line, out);
      intermediate.append(out);
    }
    onLine(intermediate.since(start), start);
    intermediate.endLine();
  }
  if (context.fontChanges) context.fontChanges->textStyles += state.textStyles.stylesMet();
}

}  // namespace lexdraft
