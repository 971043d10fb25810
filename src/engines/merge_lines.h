// The merge line by line, for the engines that run it: the one-pass re-construction hands each
// merged line on as it is written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engines/merge.h"
#include "foundations/line_reader.h"
#include "line_buffer.h"

namespace lexdraft {

// State carried from one skeleton line to the next; fresh for every pair.
struct MergeState {
  // Only the first eight characters of the text-file line read last by the identifier search
  // are ever compared, so only they are kept.
  std::u16string lastTextLine;
  // Position inside a font code whose name is being replaced; 0 outside one. Not reset at line
  // ends, so an unclosed name goes on being dropped on the next marker line.
  int fontStep = 0;
  bool found = false;
  // Identifiers ("##000007##") the text file lacked, in skeleton order.
  std::vector<std::string> missingIdentifiers;
};

// What mergePair does, into a line buffer, handing each drawing line (without its line end) and
// the offset where it starts in the buffer to onLine(std::string_view, std::size_t) before it is
// ended.
template <class OnLine>
std::vector<std::string> mergeLines(UnicodeLineReader& skeleton, UnicodeLineReader& textFile,
                                    const MergeContext& context, LineBuffer& intermediate,
                                    OnLine&& onLine);

// Writes a skeleton line without "#" whose characters all go out as single bytes (as most lines
// do) straight into the buffer, without its line end; false, writing nothing, for any other line.
bool appendPlainLine(const MergeContext& context, std::u16string_view line, LineBuffer& out);

// Appends the drawing bytes of one skeleton line, without its line end.
void mergeLine(MergeState& state, const MergeContext& context, UnicodeLineReader& textFile,
               std::u16string_view line, std::string& out);

template <class OnLine>
std::vector<std::string> mergeLines(UnicodeLineReader& skeleton, UnicodeLineReader& textFile,
                                    const MergeContext& context, LineBuffer& intermediate,
                                    OnLine&& onLine) {
  MergeState state;
  std::string out;
  std::u16string_view line;
  while (skeleton.next(line)) {
    const std::size_t start = intermediate.size();
    if (!appendPlainLine(context, line, intermediate)) {
      out.clear();
      mergeLine(state, context, textFile, line, out);
      intermediate.append(out);
    }
    onLine(intermediate.since(start), start);
    intermediate.endLine();
  }
  return std::move(state.missingIdentifiers);
}

}  // namespace lexdraft
