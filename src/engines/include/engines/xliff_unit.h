// What one text value of a drawing is in an XLIFF file: its whole text with the formatting codes in
// place, and where it sits in the drawing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lexdraft {

enum class XliffVersion { V1_2, V2_1 };

// A stretch of a text value: either text (Unicode escapes already resolved) or formatting codes
// exactly as the drawing writes them. One Code piece may hold several codes in a row ("}\P{\C1;").
struct Piece {
  enum class Kind { Text, Code };
  Kind kind = Kind::Text;
  std::u16string content;

  static Piece text(std::u16string s) { return {Kind::Text, std::move(s)}; }
  static Piece code(std::u16string s) { return {Kind::Code, std::move(s)}; }
  bool operator==(const Piece&) const = default;
};

// Context for the translator, shown as notes; empty fields are left out.
struct UnitNotes {
  std::u16string objectType;  // TEXT, MTEXT, MULTILEADER, ATTRIB, DIMENSION, table cell…
  std::u16string layer;
  std::u16string handle;
  std::optional<std::u16string> insertionPoint;  // as the drawing writes it, e.g. "12.5,3,0"

  bool operator==(const UnitNotes&) const = default;
};

struct Unit {
  std::uint64_t id = 0;  // the number of the value's skeleton identifier: 7 for ##000007##
  std::vector<Piece> source;
  UnitNotes notes;
};

}  // namespace lexdraft
