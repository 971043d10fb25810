/*
 * Turns the codes written inside drawing text into plain characters and lists of underlined and
 * overlined ranges. resolveTextCodes walks the string once, handling the %% switches itself and
 * asking specialCharacterAt for the other %% codes, then treating the caret codes. Whatever is not
 * recognised stays in the text as written.
 */
#include "preview/model/text_codes.h"

namespace lexdraft::preview {
namespace {

char16_t lower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

// Closes the range that was open, if it holds any text, or opens a new one. Positions count
// characters of the resolved text, not of the source: %%uAB%%uC gives ABC with the range 0 to 2.
void toggle(bool& on, std::size_t& since, std::size_t at,
            std::vector<std::pair<std::size_t, std::size_t>>& ranges) {
  if (on && at > since) ranges.emplace_back(since, at);
  on = !on;
  since = at;
}

}  // namespace

// A length of 0 means there is no code here; otherwise it is the number of source characters to
// skip.
SpecialCharacter specialCharacterAt(std::u16string_view v, std::size_t at) {
  if (at + 2 >= v.size() || v[at] != u'%' || v[at + 1] != u'%') return {};
  switch (lower(v[at + 2])) {
    case u'd':
      return {u'\u00B0', 3};
    case u'p':
      return {u'\u00B1', 3};
    case u'c':
      return {u'\u00D8', 3};  // the diameter sign as most fonts have it
    case u'%':
      return {u'%', 3};
    default:
      break;
  }
  // %%nnn: three decimal digits, a character of the ANSI range.
  if (at + 4 < v.size()) {
    // %%065 gives 65, the letter A, and takes five characters; %%000 and %%300 fall outside the
    // range and are no code.
    unsigned n = 0;
    for (std::size_t i = at + 2; i < at + 5; ++i) {
      if (v[i] < u'0' || v[i] > u'9') return {};
      n = n * 10 + (v[i] - u'0');
    }
    if (n > 0 && n < 256) return {static_cast<char16_t>(n), 5};
  }
  return {};
}

PlainText resolveTextCodes(std::u16string_view v) {
  PlainText out;
  out.text.reserve(v.size());
  bool underline = false, overline = false;
  std::size_t underlineSince = 0, overlineSince = 0;
  for (std::size_t i = 0; i < v.size();) {
    char16_t c = v[i];
    if (c == u'%' && i + 2 < v.size() && v[i + 1] == u'%') {
      char16_t code = lower(v[i + 2]);
      if (code == u'u') {
        toggle(underline, underlineSince, out.text.size(), out.underlined);
        i += 3;
        continue;
      }
      if (code == u'o') {
        toggle(overline, overlineSince, out.text.size(), out.overlined);
        i += 3;
        continue;
      }
      SpecialCharacter special = specialCharacterAt(v, i);
      if (special.length) {
        out.text.push_back(special.character);
        i += special.length;
        continue;
      }
    }
    // A caret and a blank stand for the caret itself. A^IB becomes A B and A^JB becomes AB, while
    // a caret before a lower-case letter or at the end of the text is kept.
    if (c == u'^' && i + 1 < v.size()) {
      char16_t next = v[i + 1];
      if (next == u' ') {
        out.text.push_back(u'^');
        i += 2;
        continue;
      }
      if (next >= u'@' && next <= u'_') {
        // A control character: a tab shows as a blank, the others as nothing.
        if (next == u'I') out.text.push_back(u' ');
        i += 2;
        continue;
      }
    }
    if (c < 0x20) c = u' ';
    out.text.push_back(c);
    ++i;
  }
  // A switch left on at the end of the text runs to its last character.
  if (underline && out.text.size() > underlineSince)
    out.underlined.emplace_back(underlineSince, out.text.size());
  if (overline && out.text.size() > overlineSince)
    out.overlined.emplace_back(overlineSince, out.text.size());
  return out;
}

}  // namespace lexdraft::preview
