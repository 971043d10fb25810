#include "engines/segment_texts.h"

#include <algorithm>

#include "foundations/utf8.h"
#include "identifiers.h"

namespace lexdraft {
namespace {

// A text found somewhere else than where the forward reader stands is read there, unless it is
// this close ahead: then the reader skips to it, as it would for texts in order.
constexpr std::uint64_t kSkipAhead = 64 << 10;
constexpr std::uint32_t kOddKeyBase = 1'000'000;

std::u16string_view view(const std::array<char16_t, 6>& key) {
  return std::u16string_view(key.data(), key.size());
}

std::string identifierText(std::u16string_view characters) {
  return "##" + encodeUtf8(characters) + "##";
}

}  // namespace

struct SegmentTexts::IndexEntry {
  std::uint32_t key = 0;  // six digits as their number, or kOddKeyBase + place in oddKeys_
  std::uint32_t line = 0;
  std::uint64_t offset = 0;
};

bool isIdentifierLine(std::u16string_view line) {
  return identifierAt(line, 0);
}

SegmentTexts::SegmentTexts(std::string path, IoThreads threads)
    : path_(std::move(path)), forward_(path_, UnicodeLineReader::IfMissing::Fail, threads) {
  // The cursor starts at the first identifier line; lines above it belong to no segment.
  std::u16string_view line;
  bool first = true;
  while (forward_.next(line)) {
    if (first) firstOffset_ = forward_.lineOffset();
    first = false;
    if (!isIdentifierLine(line)) continue;
    std::copy_n(line.begin() + 2, cursor_.key.size(), cursor_.key.begin());
    cursor_.offset = forward_.lineOffset();
    cursor_.line = forward_.lineNumber();
    cursorValid_ = true;
    break;
  }
  holdsIdentifiers_ = cursorValid_;
}

SegmentTexts::~SegmentTexts() = default;

std::size_t SegmentTexts::readText(UnicodeLineReader& reader, std::u16string* text,
                                   std::size_t& kept, bool& atNext, Place& next) {
  std::size_t lines = 0;
  std::size_t emptyRun = 0;  // empty lines not yet known to be followed by text
  kept = 0;
  atNext = false;
  if (text) text->clear();
  std::u16string_view line;
  while (reader.next(line)) {
    if (isIdentifierLine(line)) {
      std::copy_n(line.begin() + 2, next.key.size(), next.key.begin());
      next.offset = reader.lineOffset();
      next.line = reader.lineNumber();
      atNext = true;
      break;
    }
    ++lines;
    if (line.empty()) {
      ++emptyRun;
      continue;
    }
    if (text) {
      // One space between each two lines; an empty line within the text adds only its space.
      if (kept > 0) text->push_back(u' ');
      text->append(emptyRun, u' ');
      text->append(line);
    }
    kept += emptyRun + 1;
    emptyRun = 0;
  }
  return lines;
}

bool SegmentTexts::finish(const Key& key, std::uint64_t line, std::size_t lines, std::size_t kept) {
  if (lines == 0) {
    report_.missing.push_back(identifierText(view(key)));
    return false;
  }
  if (kept > 1) report_.joined.push_back(JoinedText{identifierText(view(key)), line, kept});
  return true;
}

void SegmentTexts::skipCursorEntry() {
  passed_ = cursor_.key;
  passedAny_ = true;
  std::size_t kept = 0;
  readText(forward_, nullptr, kept, cursorValid_, cursor_);
  if (cursorValid_ && view(cursor_.key) <= view(passed_)) ascending_ = false;
}

bool SegmentTexts::takeCursorEntry(const Key& key, std::u16string& text) {
  const std::uint64_t line = cursor_.line;
  passed_ = cursor_.key;
  passedAny_ = true;
  std::size_t kept = 0;
  std::size_t lines = readText(forward_, &text, kept, cursorValid_, cursor_);
  if (cursorValid_ && view(cursor_.key) <= view(passed_)) ascending_ = false;
  return finish(key, line, lines, kept);
}

UnicodeLineReader& SegmentTexts::seeker() {
  // Mostly a few lines after each seek, where reading ahead would read what is not wanted.
  if (!seeker_)
    seeker_ = std::make_unique<UnicodeLineReader>(path_, UnicodeLineReader::IfMissing::Fail,
                                                  IoThreads::None);
  return *seeker_;
}

bool SegmentTexts::takeAt(const Place& place, std::u16string& text) {
  UnicodeLineReader& reader = seeker();
  reader.seek(place.offset, place.line - 1);
  std::u16string_view identifierLine;
  reader.next(identifierLine);
  std::size_t kept = 0;
  bool atNext = false;
  Place next;
  std::size_t lines = readText(reader, &text, kept, atNext, next);
  return finish(place.key, place.line, lines, kept);
}

void SegmentTexts::buildIndex() {
  if (indexed_) return;
  UnicodeLineReader& reader = seeker();
  reader.seek(firstOffset_, 0);
  std::u16string_view line;
  while (reader.next(line)) {
    if (!isIdentifierLine(line)) continue;
    IndexEntry entry;
    std::u16string_view characters = line.substr(2, 6);
    if (std::all_of(characters.begin(), characters.end(),
                    [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
      for (char16_t c : characters) entry.key = entry.key * 10 + (c - u'0');
    } else {
      Key odd;
      std::copy_n(characters.begin(), odd.size(), odd.begin());
      auto known = std::find(oddKeys_.begin(), oddKeys_.end(), odd);
      entry.key = kOddKeyBase + static_cast<std::uint32_t>(known - oddKeys_.begin());
      if (known == oddKeys_.end()) oddKeys_.push_back(odd);
    }
    entry.line = static_cast<std::uint32_t>(reader.lineNumber());
    entry.offset = reader.lineOffset();
    index_.push_back(entry);
  }
  // The first of equal identifiers in the file keeps its place; the others are reported.
  std::stable_sort(index_.begin(), index_.end(),
                   [](const IndexEntry& a, const IndexEntry& b) { return a.key < b.key; });
  std::vector<DuplicateIdentifier> duplicates;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < index_.size(); ++i) {
    if (kept > 0 && index_[kept - 1].key == index_[i].key) {
      const IndexEntry& first = index_[kept - 1];
      std::string identifier;
      if (first.key >= kOddKeyBase) {
        identifier = identifierText(view(oddKeys_[first.key - kOddKeyBase]));
      } else {
        std::string digits = std::to_string(first.key);
        identifier = "##" + std::string(6 - digits.size(), '0') + digits + "##";
      }
      duplicates.push_back(DuplicateIdentifier{identifier, index_[i].line, first.line});
      continue;
    }
    index_[kept++] = index_[i];
  }
  index_.resize(kept);
  index_.shrink_to_fit();
  std::sort(
      duplicates.begin(), duplicates.end(),
      [](const DuplicateIdentifier& a, const DuplicateIdentifier& b) { return a.line < b.line; });
  report_.duplicates.insert(report_.duplicates.end(), duplicates.begin(), duplicates.end());
  indexed_ = true;
}

const SegmentTexts::IndexEntry* SegmentTexts::lookUp(const Key& key) const {
  std::uint32_t wanted = 0;
  if (std::all_of(key.begin(), key.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
    for (char16_t c : key) wanted = wanted * 10 + (c - u'0');
  } else {
    auto known = std::find(oddKeys_.begin(), oddKeys_.end(), key);
    if (known == oddKeys_.end()) return nullptr;
    wanted = kOddKeyBase + static_cast<std::uint32_t>(known - oddKeys_.begin());
  }
  auto at = std::lower_bound(index_.begin(), index_.end(), wanted,
                             [](const IndexEntry& e, std::uint32_t k) { return e.key < k; });
  return at != index_.end() && at->key == wanted ? &*at : nullptr;
}

bool SegmentTexts::find(std::u16string_view characters, std::u16string& text) {
  text.clear();
  Key key;
  std::copy_n(characters.begin(), key.size(), key.begin());
  // While the identifiers the forward reader meets stand in ascending order, and are asked for
  // in that order, the reader goes past each at most once and finds each where it stands. Any
  // other order, and any identifier not where that order puts it, takes the index: it may stand
  // anywhere else in the file.
  if (!indexed_ && (!ascending_ || (passedAny_ && view(key) <= view(passed_)))) buildIndex();
  if (!indexed_) {
    while (cursorValid_ && view(cursor_.key) < view(key) && ascending_) skipCursorEntry();
    if (ascending_ && cursorValid_ && cursor_.key == key) return takeCursorEntry(key, text);
    // The whole file read in order without it: it is not there.
    if (ascending_ && !cursorValid_) return missing(characters);
    buildIndex();
  }
  const IndexEntry* entry = lookUp(key);
  if (!entry) return missing(characters);
  if (cursorValid_ && cursor_.offset <= entry->offset &&
      entry->offset - cursor_.offset <= kSkipAhead) {
    while (cursorValid_ && cursor_.offset < entry->offset) skipCursorEntry();
    if (cursorValid_ && cursor_.offset == entry->offset) return takeCursorEntry(key, text);
  }
  return takeAt(Place{key, entry->offset, entry->line}, text);
}

bool SegmentTexts::missing(std::u16string_view characters) {
  report_.missing.push_back(identifierText(characters));
  return false;
}

TextFileReport SegmentTexts::takeReport() {
  // An identifier standing twice breaks the ascending order somewhere; the lines the lookups
  // did not reach are read for it.
  if (!indexed_) {
    while (cursorValid_ && ascending_) skipCursorEntry();
    if (!ascending_) buildIndex();
  }
  return std::move(report_);
}

TextFileReport checkPair(UnicodeLineReader& skeleton, TextLookup& texts) {
  std::u16string text;
  std::u16string_view line;
  while (skeleton.next(line)) {
    if (!containsDoubleHash(line)) continue;
    for (std::size_t p = 0; p < line.size();) {
      if (identifierAt(line, p)) {
        texts.find(line.substr(p + 2, 6), text);
        p += kIdentifierLength;
      } else {
        ++p;
      }
    }
  }
  return texts.takeReport();
}

bool holdsIdentifiers(UnicodeLineReader& skeleton) {
  std::u16string_view line;
  while (skeleton.next(line)) {
    if (!containsDoubleHash(line)) continue;
    for (std::size_t p = 0; p + kIdentifierLength <= line.size(); ++p)
      if (identifierAt(line, p)) return true;
  }
  return false;
}

}  // namespace lexdraft
