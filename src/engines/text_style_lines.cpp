/*
 * Follows a drawing's alternating code and value lines as a small state machine. A group code is
 * remembered until its value arrives; a group 0 value opens a new record and resets the record's
 * flags, and font values are reported only inside a STYLE record not marked as a shape file.
 */
#include "text_style_lines.h"

#include <optional>

namespace lexdraft {
namespace {

// A group code or integer value: digits with blanks around them.
std::optional<long> integerOf(std::u16string_view line) {
  std::size_t begin = line.find_first_not_of(u" \t");
  if (begin == std::u16string_view::npos) return std::nullopt;
  std::size_t end = line.find_last_not_of(u" \t") + 1;
  std::u16string_view digits = line.substr(begin, end - begin);
  bool negative = digits.front() == u'-';
  if (negative || digits.front() == u'+') digits.remove_prefix(1);
  // Nine digits at most keep the value below 2^31, so it fits even a 32-bit long.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  long value = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return negative ? -value : value;
}

}  // namespace

TextStyleLines::Kind TextStyleLines::next(std::u16string_view line) {
  const bool isValue = valueNext_;
  valueNext_ = !valueNext_;
  if (!isValue) {
    // An unreadable code becomes -1, which matches none of the groups tested below.
    code_ = static_cast<int>(integerOf(line).value_or(-1));
    return Kind::Other;
  }
  if (code_ == 0) {
    inStyle_ = line == u"STYLE";
    shapeFile_ = false;
    styleCounted_ = false;
    return Kind::Other;
  }
  if (!inStyle_ || shapeFile_) return Kind::Other;
  if (code_ == 70) {
    shapeFile_ = (integerOf(line).value_or(0) & 1) != 0;
    return Kind::Other;
  }
  if (code_ != 3 && code_ != 4) return Kind::Other;
  // A record with both a font file and a big font counts as one style.
  if (!styleCounted_) {
    styleCounted_ = true;
    ++stylesMet_;
  }
  return code_ == 3 ? Kind::FontFile : Kind::BigFont;
}

}  // namespace lexdraft
