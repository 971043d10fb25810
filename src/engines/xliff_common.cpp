// What both XLIFF versions share: names, text conversion and the notes' wording.
#include "foundations/utf8.h"
#include "xliff_formats.h"

namespace lexdraft::xliff {

// The equal length makes prefix and local name cover the whole name: with xlf: and unit, eight
// characters must match, so xlf:subunit fails.
bool XmlNames::is(pugi::xml_node node, std::string_view localName) const {
  std::string_view name = node.name();
  return node.type() == pugi::node_element && name.size() == prefix.size() + localName.size() &&
         name.starts_with(prefix) && name.ends_with(localName);
}

std::string xmlText(std::u16string_view text) {
  std::u16string safe(text);
  for (std::size_t i = 0; i < safe.size(); ++i) {
    char16_t u = safe[i];
    // A full surrogate pair is stepped over before the test below, since either half alone is no
    // XML character.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < safe.size() && safe[i + 1] >= 0xDC00 &&
        safe[i + 1] <= 0xDFFF) {
      ++i;
      continue;
    }
    if (!isXmlCharacter(u)) safe[i] = u'\uFFFD';
  }
  return encodeUtf8(safe);
}

// An empty fact gives no note, while the insertion point is written whenever it is set.
std::vector<NoteText> noteTexts(const UnitNotes& notes) {
  std::vector<NoteText> out;
  if (!notes.objectType.empty()) out.push_back({"object", u"Object: " + notes.objectType});
  if (!notes.layer.empty()) out.push_back({"layer", u"Layer: " + notes.layer});
  if (!notes.handle.empty()) out.push_back({"handle", u"Handle: " + notes.handle});
  if (notes.insertionPoint)
    out.push_back({"position", u"Insertion point: " + *notes.insertionPoint});
  return out;
}

}  // namespace lexdraft::xliff
