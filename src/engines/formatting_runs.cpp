#include "engines/formatting_runs.h"

#include <cstddef>

#include "foundations/text_escapes.h"
#include "foundations/utf16_search.h"

namespace lexdraft {
namespace {

bool endsCodeAfterLetter(char16_t letter) {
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
std::size_t textEscapeLength(std::u16string_view value, std::size_t at) {
  if (at + 1 >= value.size()) return 0;
  const char16_t next = value[at + 1];
  if (next == u'\\' || next == u'{' || next == u'}') return 2;
  if ((next == u'U' || next == u'u') && at + 2 < value.size() && value[at + 2] == u'+') return 1;
  if (startsMultiByteEscape(value, at)) return kMultiByteEscapeLength;
  return 0;
}

// Whether a "{" at value[at] opens a group with a formatting code in it. "{\U+" does, as it
// always has; the escapes that are text do not.
bool braceOpensCode(std::u16string_view value, std::size_t at) {
  if (at + 1 >= value.size() || value[at + 1] != u'\\') return false;
  const std::size_t escape = textEscapeLength(value, at + 1);
  return escape == 0 || escape == 1;
}

void add(std::vector<ValuePiece>& out, PieceKind kind, std::u16string_view text) {
  if (text.empty()) return;
  if (!out.empty() && out.back().kind == kind) {
    // Adjacent pieces of a kind are one piece: both views are parts of the same value.
    out.back().text =
        std::u16string_view(out.back().text.data(), out.back().text.size() + text.size());
    return;
  }
  out.push_back({kind, text});
}

// Hands the pieces of value to onPiece(kind, text) in order, empty ones included; stops when it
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

}  // namespace

void splitFormattingRuns(std::u16string_view value, std::vector<ValuePiece>& out) {
  out.clear();
  walkFormattingRuns(value, [&](PieceKind kind, std::u16string_view text) {
    add(out, kind, text);
    return true;
  });
}

bool holdsTextPiece(std::u16string_view value) {
  bool holds = false;
  walkFormattingRuns(value, [&](PieceKind kind, std::u16string_view text) {
    holds = kind == PieceKind::Text && !text.empty();
    return !holds;
  });
  return holds;
}

}  // namespace lexdraft
