/*
 * Cuts a stream of XML bytes into start tags, end tags and whole picked elements. next() looks for
 * the next "<", readMarkup() measures and classifies what begins there, and both read more bytes
 * whenever the buffer runs out. Reading may move the buffer's storage, so places are kept as
 * offsets and views are made only once a piece is complete. Bytes are dropped only at the start of
 * next(), which keeps those offsets valid for the rest of the call.
 */
#include "xml_piece_reader.h"

#include <algorithm>

#include "foundations/error.h"

namespace lexdraft {
namespace {

constexpr std::size_t kReadSize = 256 << 10;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// The position lives in the returned function, so each copy of it reads on by itself. With 10
// bytes and most = 4 the calls give 4, 4, 2 and then 0, which readMore() takes as the end.
XmlPieceReader::Source XmlPieceReader::sourceOf(std::string_view bytes, std::size_t most) {
  return [bytes, most, at = std::size_t{0}](char* into, std::size_t room) mutable {
    const std::size_t n = std::min({room, most, bytes.size() - at});
    std::copy_n(bytes.data() + at, n, into);
    at += n;
    return n;
  };
}

XmlPieceReader::XmlPieceReader(Source source, std::string path, Picks picks)
    : source_(std::move(source)), path_(std::move(path)), picks_(std::move(picks)) {}

bool XmlPieceReader::readMore() {
  if (ended_) return false;
  const std::size_t old = buffer_.size();
  buffer_.resize(old + kReadSize);
  const std::size_t got = source_(buffer_.data() + old, kReadSize);
  buffer_.resize(old + got);
  // Only a read of nothing ends the document; a short read does not. The flag keeps the source
  // from being called again after its end.
  if (got == 0) ended_ = true;
  return got > 0;
}

std::uint64_t XmlPieceReader::lineAt(std::size_t offset) const {
  offset = std::min(offset, buffer_.size());
  // Places asked for move forward: line feeds are counted on from the last one.
  if (offset < countedTo_) {
    // A place before the last one, such as the start of markup that fails later, is counted again
    // from the front of the buffer.
    countedTo_ = 0;
    linesCounted_ = 0;
  }
  linesCounted_ += static_cast<std::uint64_t>(
      std::count(buffer_.begin() + countedTo_, buffer_.begin() + offset, '\n'));
  countedTo_ = offset;
  return 1 + linesBefore_ + linesCounted_;
}

void XmlPieceReader::fail(std::size_t offset, const std::string& what) const {
  throw Error(path_, lineAt(offset), "the XML does not parse: " + what);
}

std::size_t XmlPieceReader::find(std::string_view needle, std::size_t from) {
  for (;;) {
    const std::size_t at =
        needle.size() == 1 ? buffer_.find(needle[0], from) : buffer_.find(needle, from);
    if (at != std::string::npos) return at;
    // A needle cut by the end of what was read is found once the rest is there.
    const std::size_t searched = buffer_.size();
    if (!readMore()) return std::string::npos;
    // Only the last needle.size() - 1 bytes can begin a cut needle: for "-->" and 100 bytes
    // searched, the search goes on from 98.
    from = std::max(from, searched >= needle.size() ? searched - needle.size() + 1 : 0);
  }
}

// The place just after the ">" that ends the tag begun before from; quoted values may hold ">".
std::size_t XmlPieceReader::tagEnd(std::size_t from) {
  char quote = 0;
  for (std::size_t i = from;; ++i) {
    if (i >= buffer_.size() && !readMore()) return std::string::npos;
    const char c = buffer_[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    } else if (c == '<') {
      // A "<" outside quotes means the tag was never closed; the caller reports it at the tag's
      // start.
      return std::string::npos;
    }
  }
}

XmlPieceReader::Token XmlPieceReader::readMarkup(std::size_t at) {
  Token token;
  token.begin = at;
  auto startsWith = [&](std::string_view prefix) {
    // At the end of the document the rest may be shorter than the prefix, which then simply does
    // not match.
    while (buffer_.size() < at + prefix.size())
      if (!readMore()) break;
    return std::string_view(buffer_).substr(at).starts_with(prefix);
  };
  auto skipTo = [&](std::string_view end, const char* what) {
    const std::size_t found = find(end, at + 2);
    if (found == std::string::npos) fail(at, what);
    token.end = found + end.size();
    return token;
  };
  if (startsWith("<?")) return skipTo("?>", "Error parsing document declaration/processing instruction");
  if (startsWith("<!--")) return skipTo("-->", "Error parsing comment");
  if (startsWith("<![CDATA[")) return skipTo("]]>", "Error parsing CDATA section");
  // Comments and CDATA sections begin with "<!" too, so they must be ruled out first.
  if (startsWith("<!")) {
    // A document type declaration; its internal subset, in brackets, may hold ">".
    int brackets = 0;
    for (std::size_t i = at + 2;; ++i) {
      if (i >= buffer_.size() && !readMore()) fail(at, "Error parsing document type declaration");
      const char c = buffer_[i];
      if (c == '[') ++brackets;
      if (c == ']') --brackets;
      // In <!DOCTYPE a [<!ENTITY b "c">]> the first ">" is at depth 1 and is passed over; the
      // last, at depth 0, ends the declaration.
      if (c == '>' && brackets <= 0) {
        token.end = i + 1;
        return token;
      }
    }
  }
  const bool endTag = startsWith("</");
  const std::size_t nameStart = at + (endTag ? 2 : 1);
  std::size_t i = nameStart;
  for (;; ++i) {
    if (i >= buffer_.size() && !readMore()) break;
    const char c = buffer_[i];
    if (isSpace(c) || c == '/' || c == '>') break;
  }
  // A copy, because tagEnd() may read more and move the buffer.
  token.name = buffer_.substr(nameStart, i - nameStart);
  token.end = tagEnd(i);
  if (token.name.empty() || token.end == std::string::npos)
    fail(at, endTag ? "Error parsing end element tag" : "Error parsing start element tag");
  if (endTag) {
    token.kind = Markup::End;
  } else {
    // end is just past the ">", so the byte two before it is the "/" of a tag like <a/>.
    token.kind = buffer_[token.end - 2] == '/' ? Markup::Empty : Markup::Start;
  }
  return token;
}

bool XmlPieceReader::next(Piece& piece) {
  // What was handed out last is no longer needed; it is dropped once it is most of the buffer.
  if (pos_ >= kReadSize && pos_ * 2 >= buffer_.size()) {
    // Called for its side effect: it brings linesCounted_ exactly to pos_, so that the line feeds
    // about to be dropped move into linesBefore_ and later line numbers stay right. As at least
    // half the buffer goes, the erase shifts no more bytes than it removes.
    lineAt(pos_);
    linesBefore_ += linesCounted_;
    linesCounted_ = 0;
    countedTo_ = 0;
    buffer_.erase(0, pos_);
    pos_ = 0;
  }
  for (;;) {
    const std::size_t lt = find("<", pos_);
    if (lt == std::string::npos) {
      pos_ = buffer_.size();
      if (!rootSeen_) fail(pos_, "No document element found");
      if (!openNames_.empty()) fail(pos_, "Start-end tags mismatch");
      return false;
    }
    Token token = readMarkup(lt);
    pos_ = token.end;
    // Comments, CDATA sections, processing instructions and the document type give no piece, nor
    // does text between tags.
    if (token.kind == Markup::Skipped) continue;
    piece.line = lineAt(lt);
    if (token.kind == Markup::End) {
      if (openNames_.empty() || openNames_.back() != token.name) fail(lt, "Start-end tags mismatch");
      // piece.name is a view, so the name needs a place that outlives both the popped entry and
      // the local token.
      lastName_ = std::move(openNames_.back());
      openNames_.pop_back();
      openTags_.pop_back();
      piece.kind = Piece::Kind::EndTag;
      piece.name = lastName_;
      piece.text = std::string_view(buffer_).substr(lt, pos_ - lt);
      piece.empty = false;
      return true;
    }
    rootSeen_ = true;
    lastName_ = token.name;
    piece.name = lastName_;
    piece.empty = token.kind == Markup::Empty;
    // Self-closing elements are never offered to picks_; they come as start tags with empty set.
    if (!piece.empty && picks_(token.name, openNames_)) {
      // The element whole: its tags must pair up, the rest is the parser's.
      std::vector<std::string> inner{token.name};
      while (!inner.empty()) {
        const std::size_t at = find("<", pos_);
        if (at == std::string::npos) fail(buffer_.size(), "Start-end tags mismatch");
        // Going through readMarkup() keeps a "<" inside a comment or CDATA section from counting
        // as a tag. Self-closing tags leave the stack alone: in <u><a/><b></b></u> it holds u,
        // then u and b, then u, then nothing.
        Token t = readMarkup(at);
        pos_ = t.end;
        if (t.kind == Markup::Start) inner.push_back(std::move(t.name));
        if (t.kind == Markup::End) {
          if (inner.back() != t.name) fail(at, "Start-end tags mismatch");
          inner.pop_back();
        }
      }
      piece.kind = Piece::Kind::Element;
      piece.text = std::string_view(buffer_).substr(lt, pos_ - lt);
      return true;
    }
    piece.kind = Piece::Kind::StartTag;
    piece.text = std::string_view(buffer_).substr(lt, pos_ - lt);
    if (!piece.empty) {
      // Both lists change together, here and at the end tag, so an index means the same element in
      // each. The tag text is copied, since its bytes will be dropped from the buffer.
      openNames_.push_back(token.name);
      openTags_.emplace_back(piece.text);
    }
    return true;
  }
}

}  // namespace lexdraft
