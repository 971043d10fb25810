// Recognising files that are no ASCII DXF drawing before they are read as one.
#pragma once

#include <string>
#include <string_view>

#include "foundations/line_reader.h"

namespace lexdraft {

// How many first bytes checkAsciiDrawing needs.
inline constexpr std::size_t kDrawingCheckBytes = 32;

// Throws lexdraft::Error naming the file when its first bytes show a binary DXF, a DWG file or a
// drawing saved as UTF-16 text, with the advice to save it as ASCII DXF.
void checkAsciiDrawing(std::string_view firstBytes, const std::string& path);

// Whether the last line of the file that holds anything but spaces, line ends, NUL or the old
// end-of-file mark (Ctrl+Z) is "EOF", as in every complete drawing and in the skeleton file made
// from it. A drawing's bytes are looked at as UTF-8: only ASCII matters here. A file that cannot
// be read counts as complete: reading it is what reports the cause.
bool endsWithEofLine(const std::string& path, TextEncoding encoding = TextEncoding::Utf8);

// The cause of the warning for a file where endsWithEofLine is false.
inline constexpr std::string_view kCutShortCause =
    "ends before its EOF line: the drawing may be cut short";

}  // namespace lexdraft
