// Code pages: single-byte pages round-trip every byte string; UTF-8 decoding is stable; the pages
// of two-byte characters give back every text they can hold, and cutting such a text into chunks
// by bytes never leaves a lead byte without its second byte.
#include "foundations/byte_chunks.h"
#include "foundations/code_page.h"
#include "foundations/codecs.h"
#include "foundations/utf8.h"
#include "support.h"

using namespace lexdraft;

namespace {

// The code units of text that page holds ("?" itself included). ICU writes nothing for a
// default-ignorable character a page lacks (U+00AD, U+200B ...) where others become "?": such a
// unit is not held either; nor is one ICU's table writes as the bytes of another character
// (windows-932 writes U+F86F as the bytes of U+2116).
std::u16string heldBy(const CodePage& page, std::u16string_view text) {
  std::u16string held;
  for (char16_t unit : text) {
    const std::u16string_view one(&unit, 1);
    if (unit == u'?' || (!page.encodesAsQuestionMark(unit) && page.decode(page.encode(one)) == one))
      held += unit;
  }
  return held;
}

void checkMultiByte(const CodePage& page, std::u16string_view text, std::size_t maxBytes) {
  const std::u16string held = heldBy(page, text);
  const std::string encoded = page.encode(held);
  if (page.decode(encoded) != held)
    fuzz::fail(page.name() + ": a text it holds does not come back");
  if (held.empty()) return;
  std::size_t start = 0;
  std::string joined;
  std::vector<std::size_t> cuts = chunkCutsByBytes(held, page, maxBytes);
  cuts.push_back(held.size());
  for (std::size_t cut : cuts) {
    if (cut <= start || cut > held.size()) fuzz::fail(page.name() + ": cuts out of order");
    const std::u16string_view chunk = std::u16string_view(held).substr(start, cut - start);
    const std::string bytes = page.encode(chunk);
    // A chunk that ended in a lead byte would read back as another character.
    if (page.decode(bytes) != chunk) fuzz::fail(page.name() + ": a chunk splits a character");
    joined += bytes;
    start = cut;
  }
  if (joined != encoded) fuzz::fail(page.name() + ": the chunks are not the text's bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static const CodePage western = CodePage::windows1252();
  static const CodePage cyrillic = CodePage::open("windows-1251");
  static const CodePage chinese = CodePage::open("windows-936");
  static const CodePage japanese = CodePage::open("windows-932");
  for (const CodePage* page : {&western, &cyrillic}) {
    if (page->encode(page->decode(bytes)) != bytes) fuzz::fail("byte text does not round-trip");
  }
  static const CodePage korean = CodePage::open("windows-949");
  static const CodePage traditional = CodePage::open("windows-950");
  static const CodePage johab = CodePage::open("johab");
  const std::u16string units = fuzz::asUtf16(data, size);
  const std::size_t maxBytes = size == 0 ? 1 : 1 + data[0] % 32;
  for (const CodePage* page : {&chinese, &japanese, &korean, &traditional, &johab}) {
    checkMultiByte(*page, page->decode(bytes), maxBytes);
    checkMultiByte(*page, units, maxBytes);
  }
  std::u16string text = decodeUtf8(bytes);
  if (decodeUtf8(encodeUtf8(text)) != text) fuzz::fail("UTF-8 decoding is not stable");
  if (isValidUtf8(bytes) && encodeUtf8(text) != bytes) fuzz::fail("valid UTF-8 changed");
  (void)encodeDrawingText(units, 1021, western);
  (void)encodeDrawingText(units, 1015, western);
  (void)western.encode(units);
  (void)chinese.encode(units);
  return 0;
}
