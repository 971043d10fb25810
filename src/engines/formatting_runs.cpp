/*
 * Turns the pieces of the formatting walk into a joined list, or into just the offset of the first
 * non-empty text.
 */
#include "engines/formatting_runs.h"

#include <cstddef>

#include "formatting_runs_walk.h"

namespace lexdraft {
namespace {

using formatting_runs::walkFormattingRuns;

// Joining lengthens the last view in place, which works only because pieces arrive in order and
// without gaps: in "\L\Oab" the empty text between the codes is dropped, so "\L" grows to "\L\O".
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

}  // namespace

void splitFormattingRuns(std::u16string_view value, std::vector<ValuePiece>& out) {
  out.clear();
  walkFormattingRuns(value, [&](PieceKind kind, std::u16string_view text) {
    add(out, kind, text);
    return true;
  });
}

std::size_t firstTextPiece(std::u16string_view value) {
  // Kept when no non-empty text turns up; "\L\Oab" gives 4.
  std::size_t first = value.size();
  walkFormattingRuns(value, [&](PieceKind kind, std::u16string_view text) {
    if (kind != PieceKind::Text || text.empty()) return true;
    first = static_cast<std::size_t>(text.data() - value.data());
    return false;
  });
  return first;
}

}  // namespace lexdraft
