// Code pages: single-byte pages round-trip every byte string; UTF-8 decoding is stable.
#include "foundations/code_page.h"
#include "foundations/codecs.h"
#include "foundations/utf8.h"
#include "support.h"

using namespace lexdraft;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static const CodePage western = CodePage::windows1252();
  static const CodePage cyrillic = CodePage::open("windows-1251");
  static const CodePage chinese = CodePage::open("windows-936");
  static const CodePage japanese = CodePage::open("windows-932");
  for (const CodePage* page : {&western, &cyrillic}) {
    if (page->encode(page->decode(bytes)) != bytes) fuzz::fail("byte text does not round-trip");
  }
  for (const CodePage* page : {&chinese, &japanese}) {
    std::u16string text = page->decode(bytes);
    (void)page->encode(text);
  }
  std::u16string text = decodeUtf8(bytes);
  if (decodeUtf8(encodeUtf8(text)) != text) fuzz::fail("UTF-8 decoding is not stable");
  if (isValidUtf8(bytes) && encodeUtf8(text) != bytes) fuzz::fail("valid UTF-8 changed");
  std::u16string units = fuzz::asUtf16(data, size);
  (void)encodeDrawingText(units, 1021, western);
  (void)encodeDrawingText(units, 1015, western);
  (void)western.encode(units);
  (void)chinese.encode(units);
  return 0;
}
