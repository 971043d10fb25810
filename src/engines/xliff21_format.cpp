// A unit in XLIFF 2.1: braces as <pc> (<sc>/<ec isolated="yes"> when the partner is not in the
// unit), other codes as <ph>, the native codes in <originalData>. A character XML cannot hold is a
// <cp>.
#include <cstdio>
#include <cstdlib>

#include "foundations/utf8.h"
#include "xliff_formats.h"

namespace lexdraft::xliff {
namespace {

void appendText(pugi::xml_node parent, std::u16string_view text) {
  parent.append_child(pugi::node_pcdata).set_value(xmlText(text).c_str());
}

// XML has no direct way to write such a character, so its number goes in an attribute: U+0007
// gives hex 0007. A char16_t needs at most four digits and the ending zero, which the buffer
// holds.
void appendCharacter(pugi::xml_node parent, char16_t c) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
  parent.append_child("cp").append_attribute("hex") = hex;
}

// <data> elements, one for each distinct native code of the unit.
class OriginalData {
 public:
  explicit OriginalData(pugi::xml_node element) : element_(element) {}

  // The id is made on first sight of a code and handed back for a later equal one, so two codes
  // with the same native form carry the same reference.
  std::string reference(const std::u16string& native) {
    auto [at, added] = ids_.try_emplace(native);
    if (added) {
      // The map already counts the new entry here, so numbering starts at d1 and the second
      // distinct code gets d2.
      at->second = std::to_string(ids_.size()).insert(0, 1, 'd');
      pugi::xml_node data = element_.append_child("data");
      data.append_attribute("id") = at->second.c_str();
      // Characters XML cannot hold never reach a code: they are split off as characters.
      appendText(data, native);
    }
    return at->second;
  }
  bool empty() const { return ids_.empty(); }

 private:
  pugi::xml_node element_;
  std::map<std::u16string, std::string> ids_;
};

void appendContent(pugi::xml_node source, const std::vector<InlineItem>& items,
                   OriginalData& data) {
  // The source element stays at the bottom and takes what lies outside a pair.
  std::vector<pugi::xml_node> open{source};  // the innermost <pc> last
  for (const InlineItem& item : items) {
    pugi::xml_node parent = open.back();
    if (item.kind == InlineItem::Kind::Text) {
      appendText(parent, item.content);
      continue;
    }
    if (item.kind == InlineItem::Kind::Char) {
      appendCharacter(parent, item.content[0]);
      continue;
    }
    // A paired closing code makes no element of its own. It completes the pc on top of the stack
    // and leaves it, so what follows lands one level up. Opener, text, closer become one pc
    // holding the text, with dataRefStart and dataRefEnd.
    if (item.paired && item.role == CodeRole::Close) {
      // Pairs nest by construction: the innermost open <pc> is this code's.
      parent.append_attribute("dataRefEnd") = data.reference(item.content).c_str();
      open.pop_back();
      continue;
    }
    // The order of the tests matters: a standalone code is settled first, then a paired one, which
    // is an opener here since paired closers went above. What is left has its partner outside the
    // unit.
    const char* name = item.role == CodeRole::Standalone ? "ph"
                       : item.paired                     ? "pc"
                       : item.role == CodeRole::Open     ? "sc"
                                                         : "ec";
    pugi::xml_node code = parent.append_child(name);
    code.append_attribute("id") = item.id.c_str();
    if (!item.paired && item.role != CodeRole::Standalone)
      code.append_attribute("isolated") = "yes";
    std::u16string_view display = displayForm(item.content);
    if (!display.empty()) code.append_attribute("disp") = xmlText(display).c_str();
    code.append_attribute("type") = "fmt";
    code.append_attribute(item.paired ? "dataRefStart" : "dataRef") =
        data.reference(item.content).c_str();
    if (item.paired) open.push_back(code);
  }
}

// One code point as UTF-16: a single unit below U+10000, a surrogate pair from there on, and
// U+FFFD for a number beyond Unicode's last code point. U+1F600 leaves 0xF600 after the
// subtraction, whose upper bits give 0xD83D and lower ten bits 0xDE00.
std::u16string codePointText(unsigned long c) {
  if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
  if (c > 0x10FFFF) return u"\uFFFD";
  c -= 0x10000;
  return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

unsigned long hexValue(pugi::xml_node cp) {
  return std::strtoul(cp.attribute("hex").value(), nullptr, 16);
}

class ContentReader {
 public:
  ContentReader(const XmlNames& names, const std::map<std::string, std::u16string>& data,
                FoundContent& out)
      : names_(names), data_(data), out_(out) {}

  // Walks the children in document order and calls itself for pc and mrk, so nested content comes
  // out as one flat run of pieces. Comments and processing instructions are passed over.
  void read(pugi::xml_node element) {
    for (pugi::xml_node child : element.children()) {
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
        std::u16string text;
        appendDecodedUtf8(child.value(), text);
        appendPiece(out_.pieces, Piece::Kind::Text, text);
      } else if (child.type() != pugi::node_element) {
        continue;
      } else if (names_.is(child, "cp")) {
        unsigned long c = hexValue(child);
        appendPiece(out_.pieces, Piece::Kind::Text, codePointText(c));
      } else if (names_.is(child, "ph")) {
        code(CodeRole::Standalone, child.attribute("id").value(), child.attribute("dataRef"));
      } else if (names_.is(child, "pc")) {
        std::string id = child.attribute("id").value();
        // The pc is taken apart into an opener and a closer with the same id around its content,
        // the reverse of what appendContent builds.
        code(CodeRole::Open, id, child.attribute("dataRefStart"));
        read(child);
        code(CodeRole::Close, id, child.attribute("dataRefEnd"));
      } else if (names_.is(child, "sc")) {
        code(CodeRole::Open, child.attribute("id").value(), child.attribute("dataRef"));
      } else if (names_.is(child, "ec")) {
        // A closing code names its opener by startRef; an isolated one carries its own id.
        pugi::xml_attribute start = child.attribute("startRef");
        code(CodeRole::Close, start ? start.value() : child.attribute("id").value(),
             child.attribute("dataRef"));
      } else if (names_.is(child, "mrk")) {
        read(child);
      } else if (names_.is(child, "sm") || names_.is(child, "em")) {
        continue;  // annotation markers hold nothing of the text
      } else {
        std::string id = child.attribute("id").value();
        // An unfamiliar element is recorded as a code with known false, under its own name if it
        // has no id. It adds no piece and its children are not read.
        out_.codes.push_back({CodeRole::Standalone, id.empty() ? child.name() : id, {}, false});
      }
    }
  }

 private:
  void code(CodeRole role, std::string id, pugi::xml_attribute dataRef) {
    FoundCode found{role, std::move(id), {}, true};
    // A missing reference, or one to an unlisted id, leaves native empty; the code is still
    // recorded, so compareCodes gets it.
    if (auto at = data_.find(dataRef.value()); dataRef && at != data_.end()) found.native = at->second;
    appendPiece(out_.pieces, Piece::Kind::Code, found.native);
    out_.codes.push_back(std::move(found));
  }

  const XmlNames& names_;
  const std::map<std::string, std::u16string>& data_;
  FoundContent& out_;
};

}  // namespace

void buildUnit21(pugi::xml_node parent, const Unit& unit, const std::vector<InlineItem>& items) {
  pugi::xml_node element = parent.append_child("unit");
  element.append_attribute("id") = std::to_string(unit.id).c_str();
  element.append_attribute("xml:space") = "preserve";
  std::vector<NoteText> notes = noteTexts(unit.notes);
  if (!notes.empty()) {
    pugi::xml_node list = element.append_child("notes");
    for (const NoteText& note : notes) {
      pugi::xml_node n = list.append_child("note");
      n.append_attribute("category") = note.category;
      appendText(n, note.text);
    }
  }
  // XLIFF 2.1 wants the original data before the segment, so the element is made now to hold its
  // place, though its data only comes up while the content is written. A unit without codes leaves
  // it empty, and it is taken out at the end.
  OriginalData data(element.append_child("originalData"));
  pugi::xml_node segment = element.append_child("segment");
  segment.append_attribute("state") = "initial";
  appendContent(segment.append_child("source"), items, data);
  if (data.empty()) element.remove_child("originalData");
}

std::map<std::string, std::u16string> readOriginalData(pugi::xml_node unit, const XmlNames& names) {
  std::map<std::string, std::u16string> data;
  for (pugi::xml_node original : unit.children()) {
    if (!names.is(original, "originalData")) continue;
    for (pugi::xml_node element : original.children()) {
      if (!names.is(element, "data")) continue;
      std::u16string text;
      for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
          appendDecodedUtf8(child.value(), text);
        else if (names.is(child, "cp"))
          text += codePointText(hexValue(child));
      }
      // emplace keeps the first entry when an id is repeated.
      data.emplace(element.attribute("id").value(), std::move(text));
    }
  }
  return data;
}

// Appends to out and clears nothing, so a caller can read several segments into one content.
void readContent21(pugi::xml_node element, const XmlNames& names,
                   const std::map<std::string, std::u16string>& originalData, FoundContent& out) {
  ContentReader(names, originalData, out).read(element);
}

}  // namespace lexdraft::xliff
