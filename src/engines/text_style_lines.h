// Picks out the font values of a drawing's text styles from its lines: the font file (group 3)
// and the big font (group 4) of each STYLE table record. Records that hold a shape file (flag 1 of
// group 70, which comes before the fonts) are left out: complex line types draw with them.
#pragma once

#include <cstdint>
#include <string_view>

namespace lexdraft {

class TextStyleLines {
 public:
  enum class Kind { Other, FontFile, BigFont };

  // The kind of the next line. Every line of the drawing must be given, in order: lines alternate
  // between group codes and values from the first one on.
  Kind next(std::u16string_view line);

  // The text styles whose font file or big font has been met so far.
  std::uint64_t stylesMet() const { return stylesMet_; }

 private:
  bool valueNext_ = false;
  int code_ = -1;
  bool inStyle_ = false;
  bool shapeFile_ = false;
  bool styleCounted_ = false;
  std::uint64_t stylesMet_ = 0;
};

}  // namespace lexdraft
