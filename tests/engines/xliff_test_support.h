// Shared by the XLIFF tests: short ways to write units and readable failure output.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "foundations/utf8.h"
#include "engines/xliff_reader.h"
#include "engines/xliff_unit.h"

namespace lexdraft {

inline Piece text(const std::string& utf8) { return Piece::text(decodeUtf8(utf8)); }
inline Piece code(const std::string& utf8) { return Piece::code(decodeUtf8(utf8)); }

inline void PrintTo(const Piece& piece, std::ostream* out) {
  *out << (piece.kind == Piece::Kind::Text ? "text \"" : "code \"")
       << encodeUtf8(piece.content) << "\"";
}

inline void PrintTo(const CodeProblem& problem, std::ostream* out) { *out << describe(problem); }

}  // namespace lexdraft
