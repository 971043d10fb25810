/*
 * Both functions drive walkFormattingRuns with a callback whose return value says whether to go
 * on: one gathers merged pieces, the other stops at the first non-empty text.
 */
#include "engines/formatting_runs.h"

#include <cstddef>

#include "formatting_runs_walk.h"

namespace lexdraft {
namespace {

using formatting_runs::walkFormattingRuns;

void add(std::vector<ValuePiece>& out, PieceKind kind, std::u16string_view text) {
  // Dropping the empty Text between two runs lets them join: "\A1;\C2;x" gives Code "\A1;\C2;" and
  // Text "x".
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

bool holdsTextPiece(std::u16string_view value) {
  bool holds = false;
  walkFormattingRuns(value, [&](PieceKind kind, std::u16string_view text) {
    holds = kind == PieceKind::Text && !text.empty();
    return !holds;
  });
  return holds;
}

}  // namespace lexdraft
