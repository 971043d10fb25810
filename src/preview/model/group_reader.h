// A drawing as (group code, value) pairs. Malformed code lines are skipped one line at a time, so
// that a missing or extra line costs a pair or two, never the rest of the drawing.
#pragma once

#include <cstdint>
#include <string_view>

#include "drawing_text.h"

namespace lexdraft::preview {

struct Group {
  int code = 0;
  std::string_view value;  // valid until the next read
};

class GroupReader {
 public:
  explicit GroupReader(DrawingLines& lines) : lines_(lines) {}

  // The next pair; false at the end of the file (a code line without a value line included).
  bool next(Group& group);
  std::uint64_t lineNumber() const { return lines_.lineNumber(); }

 private:
  DrawingLines& lines_;
};

// Blanks (spaces, tabs) at both ends removed.
std::string_view trimmed(std::string_view text);
// A whole integer or number, blanks around it allowed; false for anything else.
bool parseInt(std::string_view text, int& value);
bool parseDouble(std::string_view text, double& value);
// A number read as an integer (flags, counts, colours); 0 for one no integer can hold.
inline int asInt(double v) {
  return v > -1e9 && v < 1e9 ? static_cast<int>(v) : 0;
}

}  // namespace lexdraft::preview
