/*
 * Reads an XLIFF 1.2 or 2.x file as a stream and hands out its units one by one, with source,
 * target, state and code problems. Raw bytes pass through Utf8Input into the piece reader; start
 * tags update the head and the namespace prefix, and a whole unit is parsed as a small document of
 * its own. The root tag must come first, because no unit is recognised until the version is known.
 * readWhole collects the units in a map, while checkXliff keeps only their ids; both refuse a
 * repeated id and take the head after the last unit.
 */
#include "engines/xliff_reader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <set>

#include "foundations/error.h"
#include "foundations/utf8.h"
#include "foundations/platform.h"
#include "xliff_formats.h"
#include "xml_piece_reader.h"

namespace lexdraft {
namespace {

using xliff::FoundContent;
using xliff::XmlNames;

constexpr std::string_view kNamespace12 = "urn:oasis:names:tc:xliff:document:1.2";
// XLIFF 2.1 still uses the 2.0 namespace, so detectVersion also looks at the version attribute.
constexpr std::string_view kNamespace2 = "urn:oasis:names:tc:xliff:document:2.0";
constexpr std::uint64_t kDenseIds = 1'000'000;

// Files saved as UTF-16 by an editor become UTF-8 as they are read, so that offsets count bytes
// of one text; a UTF-8 byte order mark is dropped.
class Utf8Input {
 public:
  explicit Utf8Input(XmlPieceReader::Source raw) : raw_(std::move(raw)) {}

  // One fill may put out nothing, when all it read is carried over, so it repeats until there is
  // text or the input has ended. With room to write into, a return of 0 therefore means the end.
  std::size_t read(char* into, std::size_t room) {
    while (at_ == out_.size() && !ended_) fill();
    const std::size_t n = std::min(room, out_.size() - at_);
    std::copy_n(out_.data() + at_, n, into);
    at_ += n;
    return n;
  }

 private:
  void fill() {
    out_.clear();
    at_ = 0;
    std::string bytes = std::move(carried_);
    carried_.clear();
    const std::size_t old = bytes.size();
    bytes.resize(old + kPiece);
    bytes.resize(old + raw_(bytes.data() + old, kPiece));
    // Only a read of no bytes counts as the end; a short one does not. The pass still goes on, so
    // that bytes carried from before are worked through.
    if (bytes.size() == old) ended_ = true;
    if (first_) {
      if (bytes.size() < 3 && !ended_) {
        carried_ = std::move(bytes);
        return;
      }
      first_ = false;
      auto byte = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0; };
      if (byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
        bytes.erase(0, 3);
      } else if (byte(0) == 0xFF && byte(1) == 0xFE) {
        utf16_ = Utf16::Little;
        bytes.erase(0, 2);
      } else if (byte(0) == 0xFE && byte(1) == 0xFF) {
        utf16_ = Utf16::Big;
        bytes.erase(0, 2);
      }
    }
    if (utf16_ == Utf16::No) {
      out_ = std::move(bytes);
      return;
    }
    std::u16string text;
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
      const auto first = static_cast<unsigned char>(bytes[i]);
      const auto second = static_cast<unsigned char>(bytes[i + 1]);
      text.push_back(static_cast<char16_t>(utf16_ == Utf16::Little ? first | second << 8 : first << 8 | second));
    }
    // A pair of surrogates or a unit cut by the end of the piece waits for the rest.
    if (!ended_) {
      carried_ = bytes.substr(i);
      // A high surrogate at the end would be encoded without its partner. Its two bytes go back in
      // front of an odd byte, if there is one: a little-endian piece ending in 3D D8 carries both,
      // and 00 DE from the next one completes the pair.
      if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) {
        carried_.insert(0, bytes.substr(i - 2, 2));
        text.pop_back();
      }
    }
    out_ = encodeUtf8(text);
  }

  static constexpr std::size_t kPiece = 64 << 10;
  enum class Utf16 { No, Little, Big };
  XmlPieceReader::Source raw_;
  std::string out_;
  std::size_t at_ = 0;
  std::string carried_;
  bool first_ = true;
  bool ended_ = false;
  Utf16 utf16_ = Utf16::No;
};

// The attributes of one start tag, parsed by itself.
pugi::xml_document startTagAlone(std::string_view tag) {
  std::string closed(tag);
  // The slash goes before the last character, which turns a start tag into an empty element that
  // parses without its end tag. Text taken from the result lives only as long as the returned
  // document, so callers copy it or keep the document.
  if (!closed.ends_with("/>")) closed.insert(closed.size() - 1, "/");
  pugi::xml_document document;
  document.load_buffer(closed.data(), closed.size(), pugi::parse_default, pugi::encoding_utf8);
  return document;
}

}  // namespace

// Units are read one at a time: each comes whole from the piece reader and is parsed by itself,
// inside copies of the start tags around it (they declare the namespaces it uses).
class XliffUnitReader::Reader {
 public:
  // The piece reader asks isUnit which elements to hand over whole. names_, versionKnown_ and
  // head_ are initialised after pieces_, so that callback must not run before construction is
  // over.
  Reader(XmlPieceReader::Source raw, const std::string& path)
      : path_(path),
        input_(std::move(raw)),
        pieces_([this](char* into, std::size_t room) { return input_.read(into, room); }, path,
                [this](std::string_view name, const std::vector<std::string>& open) {
                  return isUnit(name, open);
                }) {}

  bool next(TranslatedUnit& unit) {
    XmlPieceReader::Piece piece;
    while (pieces_.next(piece)) {
      if (piece.kind == XmlPieceReader::Piece::Kind::StartTag) {
        readStartTag(piece);
      } else if (piece.kind == XmlPieceReader::Piece::Kind::Element) {
        unit = readUnit(piece);
        return true;
      }
    }
    return false;
  }

  const XliffHead& head() const { return head_; }

 private:
  bool named(std::string_view name, std::string_view local) const {
    return name.size() == names_.prefix.size() + local.size() && name.starts_with(names_.prefix) &&
           name.ends_with(local);
  }

  // The parent is checked as well as the name, so an element of that name elsewhere is not taken
  // for a unit. Before the root is read the answer is false, which lets the root through as a
  // start tag.
  bool isUnit(std::string_view name, const std::vector<std::string>& open) const {
    if (!versionKnown_ || open.empty()) return false;
    const std::string& parent = open.back();
    if (head_.version == XliffVersion::V1_2)
      return named(name, "trans-unit") && (named(parent, "body") || named(parent, "group"));
    return named(name, "unit") && (named(parent, "file") || named(parent, "group"));
  }

  void readStartTag(const XmlPieceReader::Piece& piece) {
    const std::vector<std::string>& open = pieces_.openNames();
    // openNames already holds the element itself unless it closed at once.
    const std::size_t depth = open.size() - (piece.empty ? 0 : 1);
    if (depth == 0 && !versionKnown_) {
      pugi::xml_document root = startTagAlone(piece.text);
      detectVersion(root.document_element(), piece.line);
      return;
    }
    if (!versionKnown_) return;
    // Compares the whole path from the root, not just the parent: for a path of xliff and file the
    // depth must be 2 and both names must fit.
    auto within = [&](std::initializer_list<std::string_view> path) {
      if (depth != path.size()) return false;
      std::size_t i = 0;
      for (std::string_view local : path)
        if (!named(open[i++], local)) return false;
      return true;
    };
    if (named(piece.name, "file") && within({"xliff"})) {
      // Later files are counted, but only the first one fills the head.
      ++files_;
      if (files_ == 1) {
        pugi::xml_document file = startTagAlone(piece.text);
        head_.original = file.document_element().attribute("original").value();
        if (head_.version == XliffVersion::V1_2)
          head_.sourceLanguage = file.document_element().attribute("source-language").value();
      }
    } else if (files_ == 1 && head_.version == XliffVersion::V1_2 &&
               named(piece.name, "external-file") && within({"xliff", "file", "header", "skl"})) {
      if (!skeletonSeen_)
        head_.skeletonHref = startTagAlone(piece.text).document_element().attribute("href").value();
      skeletonSeen_ = true;
    } else if (files_ == 1 && head_.version == XliffVersion::V2_1 &&
               named(piece.name, "skeleton") && within({"xliff", "file"})) {
      if (!skeletonSeen_)
        head_.skeletonHref = startTagAlone(piece.text).document_element().attribute("href").value();
      skeletonSeen_ = true;
    }
  }

  // The prefix decides where the namespace is declared: xlf:xliff looks in xmlns:xlf and sets
  // names_.prefix to xlf: with the colon, while a plain xliff looks in xmlns and leaves it empty.
  // For 1.2 the root's name and namespace decide, and its version attribute is not tested.
  void detectVersion(pugi::xml_node root, std::uint64_t line) {
    std::string name = root.name();
    std::size_t colon = name.find(':');
    std::string prefix = colon == std::string::npos ? "" : name.substr(0, colon);
    std::string local = colon == std::string::npos ? name : name.substr(colon + 1);
    std::string_view space =
        root.attribute((prefix.empty() ? "xmlns" : "xmlns:" + prefix).c_str()).value();
    std::string_view version = root.attribute("version").value();
    names_.prefix = prefix.empty() ? "" : prefix + ":";
    if (local == "xliff" && space == kNamespace12) {
      head_.version = XliffVersion::V1_2;
    } else if (local == "xliff" && space == kNamespace2 && version.starts_with("2.")) {
      head_.version = XliffVersion::V2_1;
      head_.sourceLanguage = root.attribute("srcLang").value();
    } else {
      std::string found = "<" + name + ">";
      if (local == "xliff")
        found += " in namespace \"" + std::string(space) + "\", version \"" + std::string(version) + "\"";
      throw Error(path_, line, "neither XLIFF 1.2 nor XLIFF 2.1: the root is " + found);
    }
    versionKnown_ = true;
  }

  // The unit parsed inside the start tags around it, closed again after it.
  TranslatedUnit readUnit(const XmlPieceReader::Piece& piece) {
    unitText_ = piece.text;
    unitLine_ = piece.line;
    fragment_.clear();
    for (const std::string& tag : pieces_.openTags()) fragment_ += tag;
    unitStart_ = fragment_.size();
    fragment_ += piece.text;
    const std::vector<std::string>& open = pieces_.openNames();
    for (auto name = open.rbegin(); name != open.rend(); ++name) fragment_ += "</" + *name + ">";

    pugi::xml_document document;
    // White space alone between two inline codes is text of the unit, and pugixml drops it by
    // default, hence parse_ws_pcdata.
    pugi::xml_parse_result parsed =
        document.load_buffer(fragment_.data(), fragment_.size(),
                             pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed)
      throw Error(path_, lineAt(parsed.offset),
                  std::string("the XML does not parse: ") + parsed.description());
    pugi::xml_node element = document.document_element();
    // One step down for each open element: with xliff, file and group open, three steps from the
    // root element reach the unit. Text nodes, which the kept white space can make, are passed
    // over.
    for (std::size_t i = 0; i < open.size(); ++i) {
      pugi::xml_node inner = element.first_child();
      while (inner && inner.type() != pugi::node_element) inner = inner.next_sibling();
      element = inner;
    }
    return head_.version == XliffVersion::V1_2 ? readUnit12(element) : readUnit2(element);
  }

  std::uint64_t lineAt(std::ptrdiff_t offset) const {
    if (offset < static_cast<std::ptrdiff_t>(unitStart_)) return unitLine_;
    const std::size_t into = std::min(unitText_.size(), static_cast<std::size_t>(offset) - unitStart_);
    return unitLine_ + static_cast<std::uint64_t>(
                           std::count(unitText_.begin(), unitText_.begin() + into, '\n'));
  }
  std::uint64_t lineOf(pugi::xml_node node) const { return lineAt(node.offset_debug()); }

  pugi::xml_node child(pugi::xml_node parent, std::string_view name) const {
    for (pugi::xml_node c : parent.children())
      if (names_.is(c, name)) return c;
    return {};
  }

  TranslatedUnit readUnit12(pugi::xml_node element) {
    TranslatedUnit unit = startUnit(element);
    FoundContent source, target;
    xliff::readContent12(child(element, "source"), names_, source);
    unit.source = std::move(source.pieces);
    if (pugi::xml_node found = child(element, "target")) {
      unit.state = found.attribute("state").value();
      xliff::readContent12(found, names_, target);
      finishTarget(unit, source, target);
    }
    return unit;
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
      // Order counts from 1, so 2 becomes index 1. Order 0 or a value that is no number wraps
      // round to a huge index, which the range check below refuses, as it does a place already
      // taken.
      if (pugi::xml_attribute order = found.attribute("order")) at = order.as_ullong() - 1;
      if (at >= parts.size() || targets[at])
        throw Error(path_, lineOf(found), "a target's order does not fit its unit's segments");
      targets[at] = found;
    }
    unit.source = std::move(source.pieces);
    // One segment without a target leaves the whole unit without one, and finishTarget is not
    // called. For a segment, an ignorable and a segment whose targets have the orders 3 and 1, the
    // last segment's target is read first.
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
    // Eighteen digits at most fit in 64 bits, so stoull cannot overflow. Leading zeros do not
    // count, so 007 and 7 are the same unit.
    if (id.empty() || id.size() > 18 || !std::all_of(id.begin(), id.end(), [](char c) {
          return c >= '0' && c <= '9';
        }))
      throw Error(path_, unit.line, "the unit id \"" + id + "\" is not a number");
    unit.id = std::stoull(id);
    return unit;
  }

  static void finishTarget(TranslatedUnit& unit, const FoundContent& source, FoundContent& target) {
    // An unknown element can leave a code but no piece, so both lists must be empty before the
    // target counts as empty.
    if (target.pieces.empty() && target.codes.empty()) {
      unit.status = TargetStatus::Empty;
      return;
    }
    unit.status = TargetStatus::Present;
    unit.problems = xliff::compareCodes(source.codes, target.codes);
    unit.target = std::move(target.pieces);
  }


  const std::string& path_;
  Utf8Input input_;
  XmlPieceReader pieces_;
  XmlNames names_;
  bool versionKnown_ = false;
  int files_ = 0;
  bool skeletonSeen_ = false;
  XliffHead head_;
  // The unit being read: its text, first line, and where it starts in its fragment.
  std::string fragment_;
  // A view of the piece being read, to be used only while readUnit works on that piece.
  std::string_view unitText_;
  std::uint64_t unitLine_ = 0;
  std::size_t unitStart_ = 0;
};

XliffUnitReader::XliffUnitReader(const std::string& path) : path_(path) {
  file_ = platform::openFile(path, "rb");
  if (!file_) throw Error(path, 0, systemCause(errno));
  reader_ = std::make_unique<Reader>(
      [this](char* into, std::size_t room) {
        const std::size_t got = std::fread(into, 1, room, file_);
        // A short fread means either the end or a failure; ferror tells them apart, so that a read
        // error is not taken for the end of the file.
        if (got < room && std::ferror(file_)) throw Error(path_, 0, systemCause(errno));
        return got;
      },
      path_);
}

XliffUnitReader::XliffUnitReader(std::string bytes, const std::string& path)
    : path_(path), bytes_(std::move(bytes)) {
  reader_ = std::make_unique<Reader>(XmlPieceReader::sourceOf(bytes_), path_);
}

XliffUnitReader::~XliffUnitReader() {
  if (file_) std::fclose(file_);
}

bool XliffUnitReader::next(TranslatedUnit& unit) { return reader_->next(unit); }

// Complete only once next has returned false; before that it holds what the tags read so far gave.
const XliffHead& XliffUnitReader::head() const { return reader_->head(); }

namespace {

XliffDocument readWhole(XliffUnitReader& reader, const std::string& path) {
  XliffDocument document;
  TranslatedUnit unit;
  while (reader.next(unit)) {
    // Copied out first, because the move below may empty the unit even when the id is already
    // there, and the error still needs both.
    const std::uint64_t line = unit.line;
    const std::uint64_t id = unit.id;
    if (!document.units.emplace(id, std::move(unit)).second)
      throw Error(path, line, "unit " + std::to_string(id) + " comes twice");
  }
  const XliffHead& head = reader.head();
  document.version = head.version;
  document.sourceLanguage = head.sourceLanguage;
  document.original = head.original;
  document.skeletonHref = head.skeletonHref;
  return document;
}

}  // namespace

XliffDocument parseXliff(std::string bytes, const std::string& path) {
  XliffUnitReader reader(std::move(bytes), path);
  return readWhole(reader, path);
}

XliffDocument readXliff(const std::string& path) {
  XliffUnitReader reader(path);
  return readWhole(reader, path);
}

// Parses each unit as readXliff does, so the same errors come up, but keeps no unit's text. The
// bit table takes about 125 KB however large the file is.
XliffHead checkXliff(const std::string& path) {
  XliffUnitReader reader(path);
  // Ids as extraction numbers them fit a bit each; others, from elsewhere, go in a set.
  std::vector<bool> seen(kDenseIds);
  std::set<std::uint64_t> seenLarge;
  TranslatedUnit unit;
  while (reader.next(unit)) {
    const bool again = unit.id < kDenseIds ? seen[unit.id] : !seenLarge.insert(unit.id).second;
    if (again) throw Error(path, unit.line, "unit " + std::to_string(unit.id) + " comes twice");
    if (unit.id < kDenseIds) seen[unit.id] = true;
  }
  return reader.head();
}

}  // namespace lexdraft
