/*
 * Reads a signed decimal from a line whose first two characters are skipped unchecked; one
 * template serves both narrow and UTF-16 text.
 */
#include "foundations/version_probe.h"

#include <limits>

namespace lexdraft {
namespace {

template <class Char>
std::optional<std::int32_t> parseDigits(std::basic_string_view<Char> line) {
  if (line.size() <= 2) return std::nullopt;
  // At most nine characters are looked at, so the sum cannot overflow: "ab -12 " leaves " -12 ",
  // which trims to "-12" and gives -12.
  std::basic_string_view<Char> s = line.substr(2, 9);
  auto blank = [](Char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Only blanks, or a sign alone, is no number; a blank after the sign fails in the loop below.
  if (s.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (Char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max() ||
      value < std::numeric_limits<std::int32_t>::min())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<std::int32_t> parseVersionValue(std::u16string_view valueLine) {
  return parseDigits(valueLine);
}

std::optional<std::int32_t> parseVersionValue(std::string_view valueLine) {
  return parseDigits(valueLine);
}

}  // namespace lexdraft
