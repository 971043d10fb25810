/*
 * Turns a unit's pieces into inline items: text, single characters XML cannot hold, and formatting
 * codes with ids. One ItemBuilder takes all pieces in order, so a brace opened in one piece can be
 * closed in a later one. Runs of codes are cut into tokens, an opening brace is joined with the
 * properties right after it, and the role of each resulting code decides how it is numbered and
 * paired.
 */
#include "inline_codes.h"

namespace lexdraft::xliff {
namespace {

// Codes that take an argument up to a semicolon: "\fArial|b0;", "\C1;", "\pxqc;", "\S1/2;"…
bool takesArgument(char16_t letter) {
  return std::u16string_view(u"ACcFfHpQSTW").find(letter) != std::u16string_view::npos;
}

// Codes that only change how the text looks; "\S" (stacked text) and the breaks are content.
bool isProperty(std::u16string_view token) {
  return token.size() >= 2 && token[0] == u'\\' &&
         std::u16string_view(u"ACcFfHpQTWLlOoKk").find(token[1]) != std::u16string_view::npos;
}

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Cuts the run into adjacent views that leave nothing out: "\C1;\P}" gives "\C1;", "\P" and "}".
// Each turn takes at least one unit, so the loop ends. The views point into run and must not
// outlive it.
std::vector<std::u16string_view> tokens(std::u16string_view run) {
  std::vector<std::u16string_view> out;
  const std::size_t n = run.size();
  std::size_t i = 0;
  while (i < n) {
    std::size_t end = i + 1;
    const char16_t c = run[i];
    if (c == u'\\') {
      if (i + 1 < n && takesArgument(run[i + 1])) {
        // Without a semicolon the argument takes the rest of the run.
        std::size_t semicolon = run.find(u';', i + 2);
        end = semicolon == std::u16string_view::npos ? n : semicolon + 1;
      } else {
        // The minimum covers a backslash that ends the run.
        end = std::min(n, i + 2);
      }
    } else if (c != u'{' && c != u'}') {
      // Anything else ("|10", a stray argument) runs to a semicolon or the next code.
      end = i;
      while (end < n) {
        const char16_t d = run[end];
        if (d == u';') {
          ++end;
          break;
        }
        if (end > i && (d == u'{' || d == u'}' || d == u'\\')) break;
        ++end;
      }
    }
    out.push_back(run.substr(i, end - i));
    i = end;
  }
  return out;
}

// How many code units of s from i make one character XML can hold; 0 when it cannot.
std::size_t xmlLength(std::u16string_view s, std::size_t i) {
  // A lone low surrogate falls through to isXmlCharacter, which refuses it too.
  if (isHighSurrogate(s[i])) return i + 1 < s.size() && isLowSurrogate(s[i + 1]) ? 2 : 0;
  return isXmlCharacter(s[i]) ? 1 : 0;
}

class ItemBuilder {
 public:
  void text(std::u16string_view s) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < s.size();) {
      if (std::size_t length = xmlLength(s, i)) {
        i += length;
        continue;
      }
      plainText(s.substr(from, i - from));
      character(s[i]);
      from = ++i;
    }
    plainText(s.substr(from));
  }

  void codes(std::u16string_view run) {
    // A character XML cannot hold has no place in a code either: it goes out as a character.
    std::size_t from = 0;
    // The stretches on either side of such a character are split separately, so a property after
    // it does not join a brace before it.
    for (std::size_t i = 0; i < run.size();) {
      if (std::size_t length = xmlLength(run, i)) {
        i += length;
        continue;
      }
      for (std::u16string& code : splitCodes(run.substr(from, i - from))) add(std::move(code));
      character(run[i]);
      from = ++i;
    }
    for (std::u16string& code : splitCodes(run.substr(from))) add(std::move(code));
  }

  std::vector<InlineItem> take() { return std::move(items_); }

 private:
  void character(char16_t c) {
    items_.push_back({InlineItem::Kind::Char, std::u16string(1, c), {}, false, {}});
  }

  void plainText(std::u16string_view s) {
    if (s.empty()) return;
    // Text from neighbouring pieces becomes one item; a Char or Code item between them keeps them
    // apart.
    if (!items_.empty() && items_.back().kind == InlineItem::Kind::Text)
      items_.back().content += s;
    else
      items_.push_back({InlineItem::Kind::Text, std::u16string(s), {}, false, {}});
  }

  void add(std::u16string code) {
    InlineItem item{InlineItem::Kind::Code, std::move(code), {}, false, {}};
    item.role = roleOf(item.content);
    // A "}" with no open brace takes a new id and stays unpaired. For "{", "\P", "}" the ids are
    // 1, 2, 1.
    if (item.role == CodeRole::Close && !open_.empty()) {
      // This reference must be used before the push_back below, which may move the items.
      InlineItem& opener = items_[open_.back()];
      open_.pop_back();
      opener.paired = item.paired = true;
      item.id = opener.id;
    } else {
      item.id = std::to_string(nextId_++);
      if (item.role == CodeRole::Open) open_.push_back(items_.size());
    }
    items_.push_back(std::move(item));
  }

  std::vector<InlineItem> items_;
  // Holds indices into items_, innermost last, since pointers would not survive its growth.
  std::vector<std::size_t> open_;  // unclosed openers
  int nextId_ = 1;
};

}  // namespace

std::vector<std::u16string> splitCodes(std::u16string_view run) {
  std::vector<std::u16string> codes;
  bool afterOpening = false;
  for (std::u16string_view token : tokens(run)) {
    // The flag stays set while properties follow: "{\C1;\L\P\C2;" gives "{\C1;\L", "\P" and
    // "\C2;".
    if (afterOpening && isProperty(token)) {
      codes.back() += token;
      continue;
    }
    codes.emplace_back(token);
    afterOpening = token == u"{";
  }
  return codes;
}

CodeRole roleOf(std::u16string_view code) {
  // Only the first unit is compared, because an opening code may carry properties.
  if (!code.empty() && code[0] == u'{') return CodeRole::Open;
  if (code == u"}") return CodeRole::Close;
  return CodeRole::Standalone;
}

bool isXmlCharacter(char16_t unit) {
  if (unit < 0x20) return unit == 0x09 || unit == 0x0A || unit == 0x0D;
  if (unit >= 0xD800 && unit <= 0xDFFF) return false;
  return unit != 0xFFFE && unit != 0xFFFF;
}

std::u16string_view displayForm(std::u16string_view code) {
  if (code == u"\\P" || code == u"\\X") return u"\u00B6";  // ¶
  if (code == u"\\~") return u"\u2423";                    // ␣
  return {};
}

std::vector<InlineItem> inlineItems(const std::vector<Piece>& pieces) {
  ItemBuilder builder;
  for (const Piece& piece : pieces) {
    if (piece.kind == Piece::Kind::Text)
      builder.text(piece.content);
    else
      builder.codes(piece.content);
  }
  return builder.take();
}

void appendPiece(std::vector<Piece>& pieces, Piece::Kind kind, std::u16string_view content) {
  if (content.empty()) return;
  if (!pieces.empty() && pieces.back().kind == kind)
    pieces.back().content += content;
  else
    pieces.push_back({kind, std::u16string(content)});
}

}  // namespace lexdraft::xliff
