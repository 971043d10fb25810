/*
 * Pairs up the lines of a drawing: a line that parses as a plausible code is the code, and the
 * line after it is the value, taken as it is. The parsing helpers accept a text only if the number
 * fills it up to the blanks.
 */
#include "group_reader.h"

#include <charconv>
#include <cmath>

namespace lexdraft::preview {
namespace {

// Group codes run from -5 to 1071; anything else on a code line is not a code.
bool plausibleCode(int code) {
  return code >= -5 && code <= 1071;
}

}  // namespace

std::string_view trimmed(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(begin, end - begin);
}

bool parseInt(std::string_view text, int& value) {
  text = trimmed(text);
  // from_chars takes a minus sign but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // "12x" stores 12 before this test fails, so value counts only when the result is true.
  return ec == std::errc() && ptr == end && !text.empty();
}

bool parseDouble(std::string_view text, double& value) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  double parsed = 0;
  auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
  // from_chars also reads "inf" and "nan", which are refused here.
  if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool GroupReader::next(Group& group) {
  std::string_view line;
  while (lines_.next(line)) {
    int code = 0;
    if (!parseInt(line, code) || !plausibleCode(code)) continue;
    if (!lines_.next(line)) return false;
    group.code = code;
    group.value = line;
    return true;
  }
  return false;
}

}  // namespace lexdraft::preview
