// The file around the units is built once as a small document whose unit list is a placeholder
// comment; its text is cut there into what goes before and after the units. Each unit is then
// built in a document of its own, printed, and the document emptied for the next.
#include "engines/xliff_writer.h"

#include <pugixml.hpp>

#include <regex>

#include "foundations/error.h"
#include "foundations/output_file.h"
#include "xliff_formats.h"

namespace lexdraft {
namespace {

constexpr const char* kPlaceholder = "units";
constexpr const char* kIndent = "  ";

class StringSink : public pugi::xml_writer {
 public:
  explicit StringSink(std::string& out) : out_(out) {}
  void write(const void* data, std::size_t size) override {
    out_.append(static_cast<const char*>(data), size);
  }

 private:
  std::string& out_;
};

// Elements that hold only elements: indented. Text-holding ones are left exactly as built.
bool holdsOnlyElements(std::string_view name) {
  return name == "trans-unit" || name == "unit" || name == "notes" || name == "originalData" ||
         name == "segment";
}

void indent(pugi::xml_node element, const std::string& margin) {
  if (!holdsOnlyElements(element.name()) || !element.first_child()) return;
  const std::string inner = margin + kIndent;
  for (pugi::xml_node child = element.first_child(); child;) {
    pugi::xml_node next = child.next_sibling();
    element.insert_child_before(pugi::node_pcdata, child).set_value(("\n" + inner).c_str());
    indent(child, inner);
    child = next;
  }
  element.append_child(pugi::node_pcdata).set_value(("\n" + margin).c_str());
}

// pugixml writes a carriage return in text as it is, which every XML reader turns into a line
// feed; a character reference keeps it. Attribute values come out escaped already.
void keepCarriageReturns(std::string& xml) {
  for (std::size_t at = xml.find('\r'); at != std::string::npos; at = xml.find('\r', at))
    xml.replace(at, 1, "&#13;");
}

bool isLanguageTag(const std::string& tag) {
  static const std::regex pattern("[a-zA-Z]{1,8}(-[a-zA-Z0-9]{1,8})*");
  return std::regex_match(tag, pattern);
}

}  // namespace

struct XliffWriter::State {
  XliffVersion version;
  OutputFile out;
  std::string before;  // the file's text before the units
  std::string after;   // and after them
  std::string margin;  // the units' indentation
  pugi::xml_document unitDocument;
  std::string unitText;
  std::uint64_t units = 0;

  State(XliffVersion v, std::string path, IoThreads threads)
      : version(v), out(std::move(path), threads) {}
};

XliffWriter::XliffWriter(XliffVersion version, std::string path, XliffFileInfo info,
                         IoThreads threads) {
  if (!isLanguageTag(info.sourceLanguage))
    throw Error(path, 0, "\"" + info.sourceLanguage + "\" is no language tag");
  pugi::xml_document frame;
  pugi::xml_node declaration = frame.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = frame.append_child("xliff");
  pugi::xml_node units;
  if (version == XliffVersion::V1_2) {
    root.append_attribute("version") = "1.2";
    root.append_attribute("xmlns") = "urn:oasis:names:tc:xliff:document:1.2";
    pugi::xml_node file = root.append_child("file");
    file.append_attribute("original") = info.originalFileName.c_str();
    file.append_attribute("source-language") = info.sourceLanguage.c_str();
    file.append_attribute("datatype") = "plaintext";
    file.append_child("header").append_child("skl").append_child("external-file").append_attribute(
        "href") = info.skeletonHref.c_str();
    units = file.append_child("body");
  } else {
    root.append_attribute("xmlns") = "urn:oasis:names:tc:xliff:document:2.0";
    root.append_attribute("version") = "2.1";
    root.append_attribute("srcLang") = info.sourceLanguage.c_str();
    pugi::xml_node file = root.append_child("file");
    file.append_attribute("id") = "f1";
    file.append_attribute("original") = info.originalFileName.c_str();
    file.append_child("skeleton").append_attribute("href") = info.skeletonHref.c_str();
    units = file;
  }
  units.append_child(pugi::node_comment).set_value(kPlaceholder);

  std::string text;
  StringSink sink(text);
  frame.save(sink, kIndent, pugi::format_indent, pugi::encoding_utf8);
  const std::string marker = std::string("<!--") + kPlaceholder + "-->";
  const std::size_t at = text.find(marker);
  const std::size_t lineStart = text.rfind('\n', at) + 1;

  state_ = std::make_unique<State>(version, std::move(path), threads);
  state_->before = text.substr(0, lineStart);
  state_->margin = text.substr(lineStart, at - lineStart);
  state_->after = text.substr(at + marker.size() + 1);
  state_->out.write(state_->before);
}

XliffWriter::~XliffWriter() = default;

void XliffWriter::writeUnit(const Unit& unit) {
  State& s = *state_;
  s.unitDocument.reset();
  const std::vector<xliff::InlineItem> items = xliff::inlineItems(unit.source);
  if (s.version == XliffVersion::V1_2)
    xliff::buildUnit12(s.unitDocument, unit, items);
  else
    xliff::buildUnit21(s.unitDocument, unit, items);
  pugi::xml_node element = s.unitDocument.first_child();
  indent(element, s.margin);
  s.unitText.clear();
  StringSink sink(s.unitText);
  element.print(sink, "", pugi::format_raw, pugi::encoding_utf8);
  keepCarriageReturns(s.unitText);
  s.out.write(s.margin);
  s.out.write(s.unitText);
  s.out.write("\n");
  ++s.units;
}

void XliffWriter::finish() {
  State& s = *state_;
  if (s.version == XliffVersion::V2_1 && s.units == 0) {
    // A 2.1 file needs a unit or a group; an empty group says there is nothing to translate.
    s.unitDocument.reset();
    s.unitDocument.append_child("group").append_attribute("id") = "empty";
    s.unitText.clear();
    StringSink sink(s.unitText);
    s.unitDocument.first_child().print(sink, "", pugi::format_raw, pugi::encoding_utf8);
    s.out.write(s.margin + s.unitText + "\n");
  }
  s.out.write(s.after);
  s.out.commit();
}

}  // namespace lexdraft
