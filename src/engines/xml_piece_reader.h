// Reads an XML document a piece at a time, so that memory stays small whatever its size: the
// start tags of the elements around the place read, and whole the elements the caller picks
// (XLIFF units), each small enough to parse by itself. Tags are checked to pair up; what lies
// inside a picked element is left to the parser it goes to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lexdraft {

class XmlPieceReader {
 public:
  // Fills up to room bytes at into; 0 at the end of the document.
  using Source = std::function<std::size_t(char* into, std::size_t room)>;
  // Whether the element of this start tag comes whole; openNames are the elements around it,
  // outermost first.
  using Picks = std::function<bool(std::string_view name, const std::vector<std::string>& openNames)>;

  struct Piece {
    enum class Kind { StartTag, Element, EndTag };
    Kind kind = Kind::StartTag;
    std::string_view name;
    // The start tag ("<a x='1'>" or "<a/>"), the whole element, or the end tag; valid until the
    // next call of next().
    std::string_view text;
    bool empty = false;        // a start tag that closes itself ("<a/>"): no end tag follows
    std::uint64_t line = 0;    // where the piece starts
  };

  // Bytes already in memory, handed out at most `most` at a time; they must outlive the source.
  static Source sourceOf(std::string_view bytes, std::size_t most = SIZE_MAX);

  // path names the document in errors.
  XmlPieceReader(Source source, std::string path, Picks picks);

  // The next piece in document order; false after the last. Throws lexdraft::Error with the line
  // and "the XML does not parse: ..." for markup that is cut short or tags that do not pair up.
  bool next(Piece& piece);

  // The start tags of the elements open after the piece last read, outermost first: for a start
  // tag, its own is the last; for an element read whole, the ones around it.
  const std::vector<std::string>& openTags() const { return openTags_; }
  const std::vector<std::string>& openNames() const { return openNames_; }

 private:
  enum class Markup { Skipped, Start, Empty, End };
  struct Token {
    Markup kind = Markup::Skipped;
    std::size_t begin = 0;
    std::size_t end = 0;  // just after the markup
    std::string name;
  };

  Token readMarkup(std::size_t at);
  std::size_t find(std::string_view needle, std::size_t from);
  std::size_t tagEnd(std::size_t from);
  bool readMore();
  std::uint64_t lineAt(std::size_t offset) const;
  [[noreturn]] void fail(std::size_t offset, const std::string& what) const;

  Source source_;
  std::string path_;
  Picks picks_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool ended_ = false;
  std::uint64_t linesBefore_ = 0;  // line feeds in the bytes dropped from the buffer
  mutable std::size_t countedTo_ = 0;       // lineAt has counted the buffer's lines up to here
  mutable std::uint64_t linesCounted_ = 0;  // line feeds before countedTo_
  bool rootSeen_ = false;
  std::vector<std::string> openTags_;
  std::vector<std::string> openNames_;
  std::string lastName_;
};

}  // namespace lexdraft
