/*
 * Puts the foundations' line reader, version probe, code pages and escape resolver behind two
 * small classes and one function. DrawingLines and DrawingTextDecoder each hold their foundation
 * object through a pointer to a struct defined here, so the header needs none of the foundation
 * headers.
 */
#include "drawing_text.h"

#include "foundations/code_page.h"
#include "foundations/codecs.h"
#include "foundations/error.h"
#include "foundations/line_reader.h"
#include "foundations/text_escapes.h"
#include "foundations/version_probe.h"

namespace lexdraft::preview {

struct DrawingLines::Reader {
  explicit Reader(const std::string& path) : lines(path) {}
  AnsiLineReader lines;
};

DrawingLines::DrawingLines(const std::string& path) : reader_(std::make_unique<Reader>(path)) {}
DrawingLines::~DrawingLines() = default;

bool DrawingLines::next(std::string_view& line) {
  return reader_->lines.next(line);
}

std::uint64_t DrawingLines::lineNumber() const {
  return reader_->lines.lineNumber();
}

const std::string& DrawingLines::path() const {
  return reader_->lines.path();
}

// Reads through a reader of its own, so the position of an open DrawingLines does not move. A file
// that cannot be opened also gives 0 here.
std::int32_t probeDrawingVersion(const std::string& path) {
  try {
    AnsiLineReader probe(path);
    return readDrawingVersion(probe);
  } catch (const Error&) {
    return 0;
  }
}

struct DrawingTextDecoder::CodePageHolder {
  CodePage codePage;
};

DrawingTextDecoder::DrawingTextDecoder(std::int32_t version, std::string_view codePage)
    : version_(version),
      codePage_(std::make_unique<CodePageHolder>(CodePageHolder{CodePage::open(codePage)})) {}
DrawingTextDecoder::~DrawingTextDecoder() = default;
DrawingTextDecoder::DrawingTextDecoder(DrawingTextDecoder&&) noexcept = default;
// A decoder that was moved from holds no code page, so it must be assigned again before it
// decodes.
DrawingTextDecoder& DrawingTextDecoder::operator=(DrawingTextDecoder&&) noexcept = default;

// The new page is opened before the assignment, so a throw leaves the old one in place.
void DrawingTextDecoder::useCodePage(std::string_view codePage) {
  codePage_->codePage = CodePage::open(codePage);
}

std::string DrawingTextDecoder::codePageName() const {
  return isUtf8Version(version_) ? "UTF-8" : codePage_->codePage.name();
}

void DrawingTextDecoder::appendDecoded(std::string_view bytes, std::u16string& out) const {
  appendDecodedDrawingText(bytes, version_, codePage_->codePage, out);
}

std::u16string DrawingTextDecoder::decode(std::string_view bytes) const {
  std::u16string out;
  appendDecoded(bytes, out);
  return out;
}

std::u16string DrawingTextDecoder::decodeText(std::string_view bytes) const {
  return resolveEscapes(decode(bytes), MalformedEscapes::KeepAsText);
}

}  // namespace lexdraft::preview
