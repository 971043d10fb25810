// The translated texts of a text file ("-trans1.txt"), looked up by segment identifier wherever
// they stand in it, and what the lookups found wrong with the file.
//
// An identifier line starts with "##", a digit, five more characters and "##" (what follows, such
// as coordinates, is ignored). A segment's text is every line from its identifier line to the
// next identifier line or the end of the file: trailing empty lines are dropped and the others
// joined with one space. An identifier without any line under it has no text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engines/text_lookup.h"
#include "foundations/line_reader.h"

namespace lexdraft {

class SegmentTexts final : public TextLookup {
 public:
  // Opens the text file and reads it up to its first identifier line. Throws lexdraft::Error
  // (file, cause) when it cannot be read. With IoThreads::None the file is read on the calling
  // thread only.
  explicit SegmentTexts(std::string path, IoThreads threads = IoThreads::Allowed);
  ~SegmentTexts();
  SegmentTexts(const SegmentTexts&) = delete;
  SegmentTexts& operator=(const SegmentTexts&) = delete;

  const std::string& path() const { return path_; }
  // Whether the file holds any identifier line at all.
  bool holdsIdentifiers() const { return holdsIdentifiers_; }

  // Replaces text with the text of the identifier of these six characters; false, with text
  // empty, when the file has none (reported as missing). While the file's identifiers stand in
  // ascending order and are asked for in that order, the file is read forward once, keeping
  // nothing; otherwise an index of where each identifier line stands is built (one more read of
  // the file, a few bytes per identifier) and each text is read where it stands.
  bool find(std::u16string_view characters, std::u16string& text) override;

  // What was found wrong, once the lookups are done: the rest of the file is read for
  // identifiers standing twice.
  TextFileReport takeReport() override;

 private:
  using Key = std::array<char16_t, 6>;
  struct Place {  // an identifier line
    Key key{};
    std::uint64_t offset = 0;
    std::uint64_t line = 0;
  };
  struct IndexEntry;

  // Reads the lines under an identifier line into text (when given); returns how many there were
  // and sets kept to how many stay once trailing empty lines are dropped. next becomes the next
  // identifier line, or false at the end of the file.
  std::size_t readText(UnicodeLineReader& reader, std::u16string* text, std::size_t& kept,
                       bool& atNext, Place& next);
  void skipCursorEntry();
  bool takeCursorEntry(const Key& key, std::u16string& text);
  bool takeAt(const Place& place, std::u16string& text);
  bool finish(const Key& key, std::uint64_t line, std::size_t lines, std::size_t kept);
  bool missing(std::u16string_view characters);
  void buildIndex();
  const IndexEntry* lookUp(const Key& key) const;
  UnicodeLineReader& seeker();

  std::string path_;
  UnicodeLineReader forward_;
  std::unique_ptr<UnicodeLineReader> seeker_;  // for texts read out of order, opened on need
  std::uint64_t firstOffset_ = 0;
  bool holdsIdentifiers_ = false;
  bool ascending_ = true;  // so far as the forward reader has read

  // The forward reader stands right after the cursor's identifier line.
  bool cursorValid_ = false;
  Place cursor_;
  bool passedAny_ = false;
  Key passed_{};  // the greatest identifier the cursor has gone past

  bool indexed_ = false;
  std::vector<IndexEntry> index_;  // sorted by key, one entry per identifier
  std::vector<Key> oddKeys_;       // keys that are not six digits, numbered from 1,000,000
  std::u16string skipped_;
  TextFileReport report_;
};

// Whether the line is an identifier line of the text file (see above).
bool isIdentifierLine(std::u16string_view line);

// Looks up every identifier of the skeleton, writing nothing: the check of a pair before
// delivery. Throws lexdraft::Error when a read fails.
TextFileReport checkPair(UnicodeLineReader& skeleton, TextLookup& texts);

// Whether any line of the skeleton holds a segment identifier; reads it up to the first.
bool holdsIdentifiers(UnicodeLineReader& skeleton);

}  // namespace lexdraft
