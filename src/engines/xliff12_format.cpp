// A unit in XLIFF 1.2: braces as <bpt>/<ept> (<it> when the partner is not in the unit), other
// codes as <ph>, the native code as the element's content. A character XML cannot hold is a <ph>
// of its own, marked ctype="x-char" and written as the drawing's escape "\U+0007"; so is a carriage
// return, which XML can hold but OmegaT writes back bare, to be read as a line feed.
#include <cstdio>

#include "foundations/utf8.h"
#include "xliff_formats.h"

namespace lexdraft::xliff {
namespace {

constexpr const char* kCharType = "x-char";

void appendText(pugi::xml_node parent, std::u16string_view text) {
  parent.append_child(pugi::node_pcdata).set_value(xmlText(text).c_str());
}

class CharacterCodes {
 public:
  void append(pugi::xml_node parent, char16_t c) {
    pugi::xml_node ph = parent.append_child("ph");
    std::string id = "c";
    id += std::to_string(++count_);
    ph.append_attribute("id") = id.c_str();
    ph.append_attribute("ctype") = kCharType;
    char escape[10];
    std::snprintf(escape, sizeof escape, "\\U+%04X", static_cast<unsigned>(c));
    ph.append_child(pugi::node_pcdata).set_value(escape);
  }

 private:
  int count_ = 0;
};

void appendContent(pugi::xml_node parent, const std::vector<InlineItem>& items) {
  CharacterCodes characters;
  for (const InlineItem& item : items) {
    switch (item.kind) {
      case InlineItem::Kind::Text: {
        std::u16string_view text = item.content;
        for (std::size_t cr = text.find(u'\r'); cr != std::u16string_view::npos;
             cr = text.find(u'\r')) {
          if (cr > 0) appendText(parent, text.substr(0, cr));
          characters.append(parent, u'\r');
          text.remove_prefix(cr + 1);
        }
        if (!text.empty()) appendText(parent, text);
        break;
      }
      case InlineItem::Kind::Char:
        characters.append(parent, item.content[0]);
        break;
      case InlineItem::Kind::Code: {
        const char* name = "ph";
        if (item.role != CodeRole::Standalone)
          name = !item.paired ? "it" : item.role == CodeRole::Open ? "bpt" : "ept";
        pugi::xml_node code = parent.append_child(name);
        code.append_attribute("id") = item.id.c_str();
        if (!item.paired && item.role != CodeRole::Standalone)
          code.append_attribute("pos") = item.role == CodeRole::Open ? "open" : "close";
        if (item.content == u"\\P" || item.content == u"\\X") code.append_attribute("ctype") = "lb";
        appendText(code, item.content);
        break;
      }
    }
  }
}

std::u16string elementText(pugi::xml_node element) {
  std::u16string text;
  for (pugi::xml_node child : element.children())
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      appendDecodedUtf8(child.value(), text);
  return text;
}

// The character of a "\U+0007" escape, or -1.
long escapedCharacter(const std::u16string& text) {
  if (text.size() != 7 || text.compare(0, 3, u"\\U+") != 0) return -1;
  long value = 0;
  for (std::size_t i = 3; i < 7; ++i) {
    char16_t c = text[i];
    int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                : c >= u'A' && c <= u'F' ? c - u'A' + 10
                : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                         : -1;
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

void addCode(FoundContent& out, CodeRole role, pugi::xml_node element, bool known) {
  FoundCode code{role, element.attribute("id").value(), elementText(element), known};
  appendPiece(out.pieces, Piece::Kind::Code, code.native);
  out.codes.push_back(std::move(code));
}

}  // namespace

void buildUnit12(pugi::xml_node parent, const Unit& unit, const std::vector<InlineItem>& items) {
  pugi::xml_node transUnit = parent.append_child("trans-unit");
  transUnit.append_attribute("id") = std::to_string(unit.id).c_str();
  transUnit.append_attribute("xml:space") = "preserve";
  pugi::xml_node source = transUnit.append_child("source");
  appendContent(source, items);
  // OmegaT and others only offer units that hold a target: a copy of the source to overwrite.
  pugi::xml_node target = transUnit.append_copy(source);
  target.set_name("target");
  target.append_attribute("state") = "needs-translation";
  for (const NoteText& note : noteTexts(unit.notes))
    appendText(transUnit.append_child("note"), note.text);
}

void readContent12(pugi::xml_node element, const XmlNames& names, FoundContent& out) {
  for (pugi::xml_node child : element.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      std::u16string text;
      appendDecodedUtf8(child.value(), text);
      appendPiece(out.pieces, Piece::Kind::Text, text);
    } else if (child.type() != pugi::node_element) {
      continue;
    } else if (names.is(child, "ph")) {
      long character = -1;
      if (std::string_view(child.attribute("ctype").value()) == kCharType)
        character = escapedCharacter(elementText(child));
      if (character >= 0)
        appendPiece(out.pieces, Piece::Kind::Text, std::u16string(1, char16_t(character)));
      else
        addCode(out, CodeRole::Standalone, child, true);
    } else if (names.is(child, "bpt")) {
      addCode(out, CodeRole::Open, child, true);
    } else if (names.is(child, "ept")) {
      addCode(out, CodeRole::Close, child, true);
    } else if (names.is(child, "it")) {
      bool opens = std::string_view(child.attribute("pos").value()) == "open";
      addCode(out, opens ? CodeRole::Open : CodeRole::Close, child, true);
    } else if (names.is(child, "mrk")) {
      // Markers (segments, comments) only wrap content.
      readContent12(child, names, out);
    } else {
      // <g>, <x/>, <bx/>, <ex/> or a foreign element: nothing this unit's codes can stand for.
      std::string id = child.attribute("id").value();
      out.codes.push_back({CodeRole::Standalone, id.empty() ? child.name() : id, {}, false});
      readContent12(child, names, out);
    }
  }
}

}  // namespace lexdraft::xliff
