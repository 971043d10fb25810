// The first re-construction pass: walks the skeleton file, puts the translated text of every
// segment identifier in its place, encodes every line for the drawing's version and, on request,
// replaces the font name of inline font codes. One drawing line is written per skeleton line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engines/line_buffer.h"
#include "foundations/code_page.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"

namespace lexdraft {

// What one merge writes with, fixed for the pair.
struct MergeContext {
  std::int32_t ver = 0;
  const CodePage& ansi;
  std::u16string replacementFont;  // empty: font codes stay as they are
};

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

// Reads the skeleton to its end and writes the intermediate drawing. Returns the identifiers that
// were not found; their places stay empty. Throws lexdraft::Error (file, line, cause) when a read
// fails or an identifier line is the last line of the text file.
std::vector<std::string> mergePair(UnicodeLineReader& skeleton, UnicodeLineReader& textFile,
                                   AnsiLineWriter& intermediate, const MergeContext& context);

// The same into a line buffer, handing each drawing line (without its line end) and the offset
// where it starts in the buffer to onLine(std::string_view, std::size_t) before it is ended.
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

// Searches the text file forward for the identifier "##" + digits and appends its segment text.
void findSegmentText(MergeState& state, const MergeContext& context, UnicodeLineReader& textFile,
                     std::u16string_view digits, std::string& out);

// Appends one character of a marker line under font replacement. c is one character: one code
// unit, or the two of a surrogate pair; next is the code unit after it (0 at the end of the line).
void replaceFontCode(MergeState& state, const MergeContext& context, std::u16string_view c,
                     char16_t next, std::string& out);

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
