/*
 * Reads a multi-line text from left to right and splits it into paragraphs of evenly styled runs.
 * step() handles one character, brace or code at i_ and moves i_ past it. Codes change style_, the
 * style of the text that follows, and braces save and restore it through stack_. Shown characters
 * go through emit(), which adds them to the last run of the last paragraph. A Parser serves one
 * value, since run() moves the content out.
 */
#include "preview/model/mtext_format.h"

#include <charconv>
#include <string>

#include "foundations/text_escapes.h"
#include "preview/model/text_codes.h"

namespace lexdraft::preview {
namespace {

// Deeper brace nesting than this is flattened: a hostile value cannot grow the stack.
constexpr std::size_t kMaxNesting = 64;

std::string ascii(std::u16string_view text) {
  std::string out;
  // A character outside ASCII becomes "?", which no number contains, so the parse stops there.
  for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

std::optional<double> number(std::u16string_view text) {
  std::string s = ascii(text);
  std::size_t begin = s.find_first_not_of(' ');
  if (begin == std::string::npos) return std::nullopt;
  if (s[begin] == '+') ++begin;
  double value = 0;
  auto [ptr, ec] = std::from_chars(s.data() + begin, s.data() + s.size(), value);
  // Only the start has to be a number: "2.5abc" gives 2.5. Blank text, a lone "+", infinities and
  // numbers out of range give nothing.
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  (void)ptr;
  return value;
}

class Parser {
 public:
  // v_ is only a view, so the caller's text must outlive the parser.
  Parser(std::u16string_view value, double baseHeight) : v_(value) {
    style_.height = baseHeight;
    // There is a paragraph from the start, even for an empty value; emit() and
    // paragraphAlignment() call back() without checking.
    content_.paragraphs.emplace_back();
  }

  MTextContent run() {
    while (i_ < v_.size()) step();
    return std::move(content_);
  }

 private:
  void step() {
    char16_t c = v_[i_];
    // A backslash at the very end is shown as text, so code() can count on a letter after it.
    if (c == u'\\' && i_ + 1 < v_.size()) {
      code();
      return;
    }
    if (c == u'{') {
      if (stack_.size() < kMaxNesting) stack_.push_back(style_);
      ++i_;
      return;
    }
    if (c == u'}') {
      if (!stack_.empty()) {
        // Only the run style returns to its state before the brace. An alignment set inside the
        // braces belongs to the paragraph and stays.
        style_ = stack_.back();
        stack_.pop_back();
      }
      ++i_;
      return;
    }
    if (c == u'%') {
      SpecialCharacter special = specialCharacterAt(v_, i_);
      // A code that stands for no character, such as "%%u", falls through and is shown as written.
      if (special.length) {
        emit(special.character);
        i_ += special.length;
        return;
      }
    }
    if (c == u'^' && i_ + 1 < v_.size()) {
      char16_t next = v_[i_ + 1];
      if (next == u' ') {
        emit(u'^');
        i_ += 2;
        return;
      }
      if (next >= u'@' && next <= u'_') {
        if (next == u'J') paragraph();
        if (next == u'I') emit(u'\t');
        i_ += 2;
        return;
      }
    }
    emit(c < 0x20 && c != u'\t' ? u' ' : c);
    ++i_;
  }

  // The argument of a code up to its ';' (or the end of the value).
  std::u16string_view argument() {
    std::size_t end = v_.find(u';', i_);
    if (end == std::u16string_view::npos) end = v_.size();
    std::u16string_view arg = v_.substr(i_, end - i_);
    // For "\H2.5;Ab" the argument is "2.5" and reading goes on at "A". Without a semicolon the
    // rest of the value becomes the argument and none of it is read as text.
    i_ = end < v_.size() ? end + 1 : end;
    return arg;
  }

  void code() {
    char16_t letter = v_[i_ + 1];
    // i_ moves past the letter first, so argument() starts right after it; the two escape methods
    // step back by 2 to see the whole escape.
    i_ += 2;
    switch (letter) {
      case u'\\':
      case u'{':
      case u'}':
        emit(letter);
        return;
      case u'~':
        emit(u'\u00A0');
        return;
      case u'P':
      case u'N':
      case u'X':
        paragraph();
        return;
      case u'L':
        style_.underline = true;
        return;
      case u'l':
        style_.underline = false;
        return;
      case u'O':
        style_.overline = true;
        return;
      case u'o':
        style_.overline = false;
        return;
      case u'K':
        style_.strikeOut = true;
        return;
      case u'k':
        style_.strikeOut = false;
        return;
      case u'f':
      case u'F':
        font(letter == u'f', argument());
        return;
      case u'H':
        height(argument());
        return;
      case u'C':
        if (auto n = number(argument())) {
          // Index 0 (by block) and 256 (by layer) are stored as they are, because neither colour
          // is known here. An index out of range keeps the current colour.
          int index = *n >= 0 && *n <= 256 ? static_cast<int>(*n) : -1;
          if (index >= 0) style_.colour = EntityColour{index, std::nullopt};
        }
        return;
      case u'c':
        if (auto n = number(argument())) {
          if (*n >= 0 && *n < 16777216.0) {
            style_.colour = EntityColour{kColourByLayer, static_cast<std::uint32_t>(*n)};
          }
        }
        return;
      case u'W':
        if (auto n = number(trimX(argument()))) {
          if (*n > 0.01 && *n < 100) style_.widthFactor = *n;
        }
        return;
      case u'Q':
        if (auto n = number(argument())) {
          // The slant grows without limit towards 90 degrees, so steeper angles are ignored.
          if (std::abs(*n) < 85) style_.obliqueDegrees = *n;
        }
        return;
      case u'T':
      case u'A':
        // The argument is read only to keep it out of the shown text.
        argument();
        return;
      case u'p':
        paragraphProperties(argument());
        return;
      case u'S':
        stack(argument());
        return;
      case u'U':
        unicodeEscape();
        return;
      case u'M':
        multiByteEscape();
        return;
      default:
        // An unknown code loses its backslash and shows its letter.
        emit(letter);
        return;
    }
  }

  static std::u16string_view trimX(std::u16string_view arg) {
    if (!arg.empty() && (arg.back() == u'x' || arg.back() == u'X')) arg.remove_suffix(1);
    return arg;
  }

  void font(bool family, std::u16string_view arg) {
    std::size_t bar = arg.find(u'|');
    // For "Arial|b1|i0|c0" the name is "Arial", b1 turns bold on, i0 leaves italic off and c0 is
    // passed over.
    std::u16string_view name = arg.substr(0, bar);
    if (family) {
      style_.fontFamily = std::u16string(name);
      // Family and file exclude each other: setting one clears the other, so a run never names
      // both.
      style_.fontFile.clear();
    } else {
      style_.fontFile = std::u16string(name);
      style_.fontFamily.clear();
    }
    // Bold and italic do not carry over from the font before; a font without options is regular.
    style_.bold = style_.italic = false;
    while (bar != std::u16string_view::npos) {
      std::size_t next = arg.find(u'|', bar + 1);
      std::u16string_view option =
          arg.substr(bar + 1, next == arg.npos ? arg.npos : next - bar - 1);
      if (option.size() >= 2 && option[0] == u'b') style_.bold = option[1] == u'1';
      if (option.size() >= 2 && option[0] == u'i') style_.italic = option[1] == u'1';
      bar = next;
    }
  }

  void height(std::u16string_view arg) {
    bool relative = !arg.empty() && (arg.back() == u'x' || arg.back() == u'X');
    auto n = number(trimX(arg));
    if (!n || !(*n > 0) || *n > 1e9) return;
    // From a height of 2.5, "2x" gives 5 and "2" gives 2. Relative heights build on the current
    // height, so two in a row multiply.
    style_.height = relative ? style_.height * *n : *n;
  }

  void paragraphProperties(std::u16string_view arg) {
    // Comma-separated settings; "qc", "ql", "qr", "qj" set the alignment.
    for (std::size_t at = 0; at < arg.size();) {
      std::size_t comma = arg.find(u',', at);
      std::u16string_view item = arg.substr(at, comma == arg.npos ? arg.npos : comma - at);
      // An "x" may stand before a setting, so "i0,xqc" centers the paragraph just as "qc" does.
      if (!item.empty() && item[0] == u'x') item.remove_prefix(1);
      if (item.size() >= 2 && item[0] == u'q') {
        switch (item[1]) {
          case u'l':
            paragraphAlignment() = ParagraphAlignment::Left;
            break;
          case u'c':
            paragraphAlignment() = ParagraphAlignment::Center;
            break;
          case u'r':
            paragraphAlignment() = ParagraphAlignment::Right;
            break;
          case u'j':
          case u'd':
            paragraphAlignment() = ParagraphAlignment::Justified;
            break;
          default:
            break;
        }
      }
      if (comma == arg.npos) break;
      at = comma + 1;
    }
  }

  ParagraphAlignment& paragraphAlignment() { return content_.paragraphs.back().alignment; }

  void stack(std::u16string_view arg) {
    // "a^b", "a/b", "a#b" (with "\;" for a literal semicolon, which argument() has cut at).
    std::u16string upper, lower;
    bool inLower = false;
    for (std::size_t k = 0; k < arg.size(); ++k) {
      char16_t c = arg[k];
      if (c == u'\\' && k + 1 < arg.size()) {
        (inLower ? lower : upper).push_back(arg[++k]);
        continue;
      }
      // Only the first separator divides: "1#2" shows "1/2", and in "1/2/3" the lower part is
      // "2/3". Without a separator the upper part is shown alone.
      if (!inLower && (c == u'^' || c == u'/' || c == u'#')) {
        inLower = true;
        continue;
      }
      (inLower ? lower : upper).push_back(c);
    }
    std::u16string shown = upper;
    if (inLower) shown += u'/' + lower;
    for (char16_t c : shown) emit(c);
  }

  // Escapes resolve as extraction resolves them; one that does not stays as written.
  void unicodeEscape() {
    // i_ is past "\U".
    std::size_t start = i_ - 2;
    // Seven units are the backslash, "U+" and four hex digits; near the end of the value there may
    // be fewer.
    std::size_t end = std::min(v_.size(), start + 7);
    std::u16string resolved =
        resolveEscapes(v_.substr(start, end - start), MalformedEscapes::KeepAsText);
    for (char16_t c : resolved) emit(c);
    i_ = end;
  }

  // "\M+nXXXX": a character of a double-byte code page.
  void multiByteEscape() {
    std::size_t start = i_ - 2;
    if (!startsMultiByteEscape(v_, start)) {
      // i_ stays just past the "M", so what follows is read as ordinary text and codes.
      emit(u'M');
      return;
    }
    std::u16string_view escape = v_.substr(start, kMultiByteEscapeLength);
    std::u16string resolved = resolveEscapes(escape, MalformedEscapes::KeepAsText);
    for (char16_t c : resolved) emit(c);
    i_ = start + kMultiByteEscapeLength;
  }

  void emit(char16_t c) {
    std::vector<MTextRun>& runs = content_.paragraphs.back().runs;
    // Styles are compared when a character arrives, not when a code is read. Codes with no text
    // between them leave no empty run, and "A{\L\l}B" stays one run.
    if (runs.empty() || !sameStyle(runs.back().style, style_)) runs.push_back({{}, style_});
    runs.back().text.push_back(c);
  }

  void paragraph() {
    // Copied by value before the new paragraph is added: afterwards back() is the new one, and
    // growing the vector can invalidate a reference to the old.
    ParagraphAlignment alignment = paragraphAlignment();
    content_.paragraphs.emplace_back();
    // Paragraph settings carry over to the next paragraph, as in the editor.
    paragraphAlignment() = alignment;
  }

  static bool sameStyle(const MTextRunStyle& a, const MTextRunStyle& b) {
    bool sameColour =
        a.colour.has_value() == b.colour.has_value() &&
        (!a.colour || (a.colour->index == b.colour->index && a.colour->rgb == b.colour->rgb));
    // Every field of MTextRunStyle must be compared here; a field left out would let emit() put
    // differently styled text into one run.
    return sameColour && a.fontFamily == b.fontFamily && a.fontFile == b.fontFile &&
           a.bold == b.bold && a.italic == b.italic && a.height == b.height &&
           a.underline == b.underline && a.overline == b.overline && a.strikeOut == b.strikeOut &&
           a.widthFactor == b.widthFactor && a.obliqueDegrees == b.obliqueDegrees;
  }

  std::u16string_view v_;
  std::size_t i_ = 0;
  MTextRunStyle style_;
  std::vector<MTextRunStyle> stack_;
  MTextContent content_;
};

}  // namespace

std::u16string MTextContent::plainText() const {
  std::u16string out;
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    // Empty paragraphs count too: "a\P\Pb" gives two line feeds between the letters.
    if (p > 0) out.push_back(u'\n');
    for (const MTextRun& run : paragraphs[p].runs) out += run.text;
  }
  return out;
}

MTextContent parseMText(std::u16string_view value, double baseHeight) {
  return Parser(value, baseHeight).run();
}

}  // namespace lexdraft::preview
