// The walk behind splitFormattingRuns, for callers that take the pieces as they come instead of
// gathering them: the extraction scanner writes each as it is found.
#pragma once

#include <cstddef>
#include <string_view>

#include "engines/formatting_runs.h"
#include "foundations/text_escapes.h"
#include "foundations/utf16_search.h"

namespace lexdraft::formatting_runs {

inline bool endsCodeAfterLetter(char16_t letter) {
  switch (letter) {
    case u'P':
    case u'L':
    case u'l':
    case u'O':
    case u'o':
    case u'K':
    case u'k':
    case u'N':
    case u'X':
    case u'~':
      return true;
    default:
      return false;
  }
}

// Length of the text escape that starts at the backslash value[at], 0 when the backslash opens a
// formatting run. Of "\U+" only the backslash is taken: what follows is text anyway.
inline std::size_t textEscapeLength(std::u16string_view value, std::size_t at) {
  if (at + 1 >= value.size()) return 0;
  const char16_t next = value[at + 1];
  if (next == u'\\' || next == u'{' || next == u'}') return 2;
  if ((next == u'U' || next == u'u') && at + 2 < value.size() && value[at + 2] == u'+') return 1;
  if (startsMultiByteEscape(value, at)) return kMultiByteEscapeLength;
  return 0;
}

// Whether a "{" at value[at] opens a group with a formatting code in it. "{\U+" does, as it
// always has; the escapes that are text do not.
inline bool braceOpensCode(std::u16string_view value, std::size_t at) {
  if (at + 1 >= value.size() || value[at + 1] != u'\\') return false;
  const std::size_t escape = textEscapeLength(value, at + 1);
  return escape == 0 || escape == 1;
}

// Hands the pieces of value to onPiece(kind, text) in order, empty Text pieces included
// (splitFormattingRuns leaves them out and joins the Code pieces around them); stops when onPiece
// returns false.
template <class OnPiece>
void walkFormattingRuns(std::u16string_view value, OnPiece&& onPiece) {
  const std::size_t n = value.size();
  std::size_t textStart = 0;
  std::size_t p = 0;
  while (p < n) {
    p = findFormattingMark(value, p);
    if (p == n) break;
    if (value[p] == u'\\') {
      if (std::size_t escape = textEscapeLength(value, p)) {
        p += escape;
        continue;
      }
    }
    if (!onPiece(PieceKind::Text, value.substr(textStart, p - textStart))) return;
    const std::size_t runStart = p;
    for (;;) {
      const char16_t r = value[p];
      const bool ends = r == u';' || r == u'}' || (r == u'{' && !braceOpensCode(value, p)) ||
                        (p > runStart && value[p - 1] == u'\\' && endsCodeAfterLetter(r));
      ++p;
      if (ends || p == n) break;
      // Up to the next ";", "\\" or brace no unit ends the code, unless it follows a backslash.
      if (value[p - 1] != u'\\') {
        p = findCodeEndMark(value, p);
        if (p == n) break;
      }
    }
    if (!onPiece(PieceKind::Code, value.substr(runStart, p - runStart))) return;
    textStart = p;
  }
  onPiece(PieceKind::Text, value.substr(textStart, n - textStart));
}

// The pieces as a translation file pair holds them: empty Text pieces are left out and the Code
// pieces around them joined, as splitFormattingRuns does.
template <class OnCode, class OnSegment>
void walkCodesAndSegments(std::u16string_view value, OnCode&& onCode, OnSegment&& onSegment) {
  std::u16string_view code;
  walkFormattingRuns(value, [&](PieceKind kind, std::u16string_view text) {
    if (text.empty()) return true;
    if (kind == PieceKind::Code) {
      code = code.empty() ? text : std::u16string_view(code.data(), code.size() + text.size());
      return true;
    }
    if (!code.empty()) onCode(code);
    code = {};
    onSegment(text);
    return true;
  });
  if (!code.empty()) onCode(code);
}

}  // namespace lexdraft::formatting_runs
