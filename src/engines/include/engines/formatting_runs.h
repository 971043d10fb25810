// Cuts one decoded text value into translatable text and formatting runs kept as written.
#pragma once

#include <string_view>
#include <vector>

namespace lexdraft {

enum class PieceKind { Text, Code };

struct ValuePiece {
  PieceKind kind;
  std::u16string_view text;  // a view into the value
};

// Replaces out with the pieces of value, in order: never empty, kinds alternating, and joined
// back they are the value. Escapes are not resolved: a Text piece holds them as written.
//
// A run begins at "\" (unless it starts an escape that is text: "\U+", "\\", "\{", "\}",
// "\M+NXXXX"), "{", "|", or a "}" met in text. It ends after ";" or "}", after a "{" not followed
// by a code's backslash, or after the letter of a code without arguments (\P \L \l \O \o \K \k
// \N \X \~). Other codes, \p among them, run to their ";".
void splitFormattingRuns(std::u16string_view value, std::vector<ValuePiece>& out);

// Where the first Text piece that splitFormattingRuns would give the value starts, or value.size()
// when it gives none; stops there. Everything before it is formatting runs.
std::size_t firstTextPiece(std::u16string_view value);

}  // namespace lexdraft
