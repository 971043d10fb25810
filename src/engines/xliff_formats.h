// How a unit looks in each XLIFF version, both ways: building a unit's element for the writer, and
// taking inline content apart for the reader.
#pragma once

#include <pugixml.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "inline_codes.h"
#include "engines/xliff_reader.h"
#include "engines/xliff_unit.h"

namespace lexdraft::xliff {

// Element names of the file being read, with the prefix its root uses for the XLIFF namespace.
struct XmlNames {
  std::string prefix;  // "" or "xlf:"
  bool is(pugi::xml_node node, std::string_view localName) const;
};

// A code as found in a source or target: how it takes part, its id and its native form.
struct FoundCode {
  CodeRole role = CodeRole::Standalone;
  std::string id;
  std::u16string native;
  bool known = true;  // false for an element no writer here makes (x, bx, ex, g…)
};

struct FoundContent {
  std::vector<Piece> pieces;
  std::vector<FoundCode> codes;
};

// Builds the unit under parent (1.2: trans-unit with source, target copy and notes).
void buildUnit12(pugi::xml_node parent, const Unit& unit, const std::vector<InlineItem>& items);
// Builds the unit under parent (2.1: unit with notes, original data and one segment).
void buildUnit21(pugi::xml_node parent, const Unit& unit, const std::vector<InlineItem>& items);

void readContent12(pugi::xml_node element, const XmlNames& names, FoundContent& out);
// The unit's <originalData>: data ids and their native codes.
std::map<std::string, std::u16string> readOriginalData(pugi::xml_node unit, const XmlNames& names);
// originalData maps data ids to their native codes.
void readContent21(pugi::xml_node element, const XmlNames& names,
                   const std::map<std::string, std::u16string>& originalData, FoundContent& out);

// The notes' texts, one a fact, in the order written.
struct NoteText {
  const char* category;
  std::u16string text;
};
std::vector<NoteText> noteTexts(const UnitNotes& notes);

// UTF-8 for element content; characters XML cannot hold become U+FFFD (notes only: content
// keeps them as codes).
std::string xmlText(std::u16string_view text);

// The differences between the source's codes and the target's.
std::vector<CodeProblem> compareCodes(const std::vector<FoundCode>& source,
                                      const std::vector<FoundCode>& target);

}  // namespace lexdraft::xliff
