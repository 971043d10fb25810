#include "engines/xliff_reader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

#include "foundations/error.h"
#include "foundations/utf8.h"
#include "xliff_formats.h"

namespace lexdraft {
namespace {

using xliff::FoundContent;
using xliff::XmlNames;

constexpr std::string_view kNamespace12 = "urn:oasis:names:tc:xliff:document:1.2";
constexpr std::string_view kNamespace2 = "urn:oasis:names:tc:xliff:document:2.0";

// Files saved as UTF-16 by an editor become UTF-8, so that offsets count bytes of one text.
std::string asUtf8(std::string bytes) {
  auto byte = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0; };
  const bool little = byte(0) == 0xFF && byte(1) == 0xFE;
  const bool big = byte(0) == 0xFE && byte(1) == 0xFF;
  if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) return bytes.substr(3);
  if (!little && !big) return bytes;
  std::u16string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    auto first = static_cast<unsigned char>(bytes[i]);
    auto second = static_cast<unsigned char>(bytes[i + 1]);
    text.push_back(static_cast<char16_t>(little ? first | second << 8 : first << 8 | second));
  }
  return encodeUtf8(text);
}

class Reader {
 public:
  Reader(const std::string& path, const std::string& text) : path_(path), text_(text) {}

  XliffDocument read() {
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(
        text_.data(), text_.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed)
      throw Error(path_, lineAt(parsed.offset),
                  std::string("the XML does not parse: ") + parsed.description());
    pugi::xml_node root = document.document_element();
    detectVersion(root);
    if (result_.version == XliffVersion::V1_2)
      readFiles12(root);
    else
      readFiles2(root);
    return std::move(result_);
  }

 private:
  // Units come in file order: lines are counted on from the last place asked for, so that a
  // large file is counted through once, not once per unit.
  std::uint64_t lineAt(std::ptrdiff_t offset) const {
    if (offset < 0) return 0;
    std::size_t end = std::min(text_.size(), static_cast<std::size_t>(offset));
    if (end < countedTo_) {
      countedTo_ = 0;
      linesBefore_ = 0;
    }
    linesBefore_ += std::count(text_.begin() + countedTo_, text_.begin() + end, '\n');
    countedTo_ = end;
    return 1 + linesBefore_;
  }
  std::uint64_t lineOf(pugi::xml_node node) const { return lineAt(node.offset_debug()); }

  void detectVersion(pugi::xml_node root) {
    std::string name = root.name();
    std::size_t colon = name.find(':');
    std::string prefix = colon == std::string::npos ? "" : name.substr(0, colon);
    std::string local = colon == std::string::npos ? name : name.substr(colon + 1);
    std::string_view space =
        root.attribute((prefix.empty() ? "xmlns" : "xmlns:" + prefix).c_str()).value();
    std::string_view version = root.attribute("version").value();
    names_.prefix = prefix.empty() ? "" : prefix + ":";
    if (local == "xliff" && space == kNamespace12) {
      result_.version = XliffVersion::V1_2;
    } else if (local == "xliff" && space == kNamespace2 && version.starts_with("2.")) {
      result_.version = XliffVersion::V2_1;
    } else {
      std::string found = "<" + name + ">";
      if (local == "xliff")
        found += " in namespace \"" + std::string(space) + "\", version \"" + std::string(version) + "\"";
      throw Error(path_, lineOf(root), "neither XLIFF 1.2 nor XLIFF 2.1: the root is " + found);
    }
  }

  pugi::xml_node child(pugi::xml_node parent, std::string_view name) const {
    for (pugi::xml_node c : parent.children())
      if (names_.is(c, name)) return c;
    return {};
  }

  void readFiles12(pugi::xml_node root) {
    bool first = true;
    for (pugi::xml_node file : root.children()) {
      if (!names_.is(file, "file")) continue;
      if (first) {
        result_.original = file.attribute("original").value();
        result_.sourceLanguage = file.attribute("source-language").value();
        pugi::xml_node skeleton = child(child(child(file, "header"), "skl"), "external-file");
        result_.skeletonHref = skeleton.attribute("href").value();
        first = false;
      }
      readGroup12(child(file, "body"));
    }
  }

  void readGroup12(pugi::xml_node group) {
    for (pugi::xml_node element : group.children()) {
      if (names_.is(element, "group")) readGroup12(element);
      if (!names_.is(element, "trans-unit")) continue;
      TranslatedUnit unit = startUnit(element);
      FoundContent source, target;
      xliff::readContent12(child(element, "source"), names_, source);
      unit.source = std::move(source.pieces);
      if (pugi::xml_node found = child(element, "target")) {
        unit.state = found.attribute("state").value();
        xliff::readContent12(found, names_, target);
        finishTarget(unit, source, target);
      }
      add(std::move(unit));
    }
  }

  void readFiles2(pugi::xml_node root) {
    result_.sourceLanguage = root.attribute("srcLang").value();
    bool first = true;
    for (pugi::xml_node file : root.children()) {
      if (!names_.is(file, "file")) continue;
      if (first) {
        result_.original = file.attribute("original").value();
        result_.skeletonHref = child(file, "skeleton").attribute("href").value();
        first = false;
      }
      readGroup2(file);
    }
  }

  void readGroup2(pugi::xml_node group) {
    for (pugi::xml_node element : group.children()) {
      if (names_.is(element, "group")) readGroup2(element);
      if (names_.is(element, "unit")) add(readUnit2(element));
    }
  }

  // A CAT tool may have cut the unit into several segments and put the translated segments in
  // another order (a target's "order" is its place among the unit's segments and ignorables).
  TranslatedUnit readUnit2(pugi::xml_node element) {
    TranslatedUnit unit = startUnit(element);
    const auto data = xliff::readOriginalData(element, names_);
    std::vector<pugi::xml_node> parts;
    for (pugi::xml_node part : element.children())
      if (names_.is(part, "segment") || names_.is(part, "ignorable")) parts.push_back(part);

    FoundContent source, target;
    std::vector<pugi::xml_node> targets(parts.size());
    bool complete = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      xliff::readContent21(child(parts[i], "source"), names_, data, source);
      if (unit.state.empty() && names_.is(parts[i], "segment"))
        unit.state = parts[i].attribute("state").value();
      pugi::xml_node found = child(parts[i], "target");
      if (!found) {
        // An ignorable (white space between segments) without a target keeps its source.
        if (names_.is(parts[i], "ignorable"))
          targets[i] = child(parts[i], "source");
        else
          complete = false;
        continue;
      }
      std::size_t at = i;
      if (pugi::xml_attribute order = found.attribute("order")) at = order.as_ullong() - 1;
      if (at >= parts.size() || targets[at])
        throw Error(path_, lineOf(found), "a target's order does not fit its unit's segments");
      targets[at] = found;
    }
    unit.source = std::move(source.pieces);
    if (complete && !parts.empty()) {
      for (pugi::xml_node part : targets) xliff::readContent21(part, names_, data, target);
      finishTarget(unit, source, target);
    }
    return unit;
  }

  TranslatedUnit startUnit(pugi::xml_node element) {
    TranslatedUnit unit;
    unit.line = lineOf(element);
    std::string id = element.attribute("id").value();
    if (id.empty() || id.size() > 18 || !std::all_of(id.begin(), id.end(), [](char c) {
          return c >= '0' && c <= '9';
        }))
      throw Error(path_, unit.line, "the unit id \"" + id + "\" is not a number");
    unit.id = std::stoull(id);
    return unit;
  }

  static void finishTarget(TranslatedUnit& unit, const FoundContent& source, FoundContent& target) {
    if (target.pieces.empty() && target.codes.empty()) {
      unit.status = TargetStatus::Empty;
      return;
    }
    unit.status = TargetStatus::Present;
    unit.problems = xliff::compareCodes(source.codes, target.codes);
    unit.target = std::move(target.pieces);
  }

  void add(TranslatedUnit unit) {
    std::uint64_t line = unit.line;
    std::uint64_t id = unit.id;
    if (!result_.units.emplace(id, std::move(unit)).second)
      throw Error(path_, line, "unit " + std::to_string(id) + " comes twice");
  }

  const std::string& path_;
  const std::string& text_;
  mutable std::size_t countedTo_ = 0;       // lineAt has counted the lines up to here
  mutable std::uint64_t linesBefore_ = 0;  // line feeds before countedTo_
  XmlNames names_;
  XliffDocument result_;
};

}  // namespace

XliffDocument parseXliff(std::string bytes, const std::string& path) {
  const std::string text = asUtf8(std::move(bytes));
  return Reader(path, text).read();
}

XliffDocument readXliff(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(path, 0, systemCause(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw Error(path, 0, systemCause(errno));
  return parseXliff(std::move(bytes).str(), path);
}

}  // namespace lexdraft
