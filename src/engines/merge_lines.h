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

// Merges skeleton lines one at a time, in order.
class SkeletonLineMerge {
 public:
  SkeletonLineMerge(TextLookup& texts, const MergeContext& context)
      : texts_(texts), context_(context), styleFonts_(!context.styleFontFile.empty()) {}
  SkeletonLineMerge(const SkeletonLineMerge&) = delete;
  SkeletonLineMerge& operator=(const SkeletonLineMerge&) = delete;

  template <class OnLine>
  void merge(std::u16string_view line, LineBuffer& intermediate, OnLine&& onLine) {
    const std::size_t start = intermediate.size();
    out_.clear();
    if (styleFonts_ && appendTextStyleFont(state_, context_, line, out_)) {
      intermediate.append(out_);
    } else if (!appendPlainLine(context_, line, intermediate)) {
      out_.clear();
      mergeLine(state_, context_, texts_, line, out_);
      intermediate.append(out_);
    }
    onLine(intermediate.since(start), start);
    intermediate.endLine();
  }
  // After the last line.
  void finish() {
    if (context_.fontChanges) context_.fontChanges->textStyles += state_.textStyles.stylesMet();
  }

 private:
  TextLookup& texts_;
  const MergeContext& context_;
  const bool styleFonts_;
  MergeState state_;
  std::string out_;
};

template <class OnLine>
void mergeLines(UnicodeLineReader& skeleton, TextLookup& texts, const MergeContext& context,
                LineBuffer& intermediate, OnLine&& onLine) {
  SkeletonLineMerge merge(texts, context);
  std::u16string_view line;
  while (skeleton.next(line)) merge.merge(line, intermediate, onLine);
  merge.finish();
}

}  // namespace lexdraft
