// Unicode escapes: resolveUnicodeEscapes never reads past its text; escaped output decodes back.
#include "foundations/codecs.h"
#include "foundations/error.h"
#include "support.h"

using namespace lexdraft;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text = fuzz::asUtf16(data, size);
  try {
    resolveUnicodeEscapes(text);
  } catch (const Error&) {
  }
  std::u16string lenient = resolveUnicodeEscapes(text, MalformedEscapes::KeepAsText);
  if (lenient.size() > text.size()) fuzz::fail("resolveUnicodeEscapes made a text longer");

  // Escapes written by escapeNonLatin1Characters come back as the same code units when read as
  // Latin-1 bytes.
  std::string bytes;
  appendEscapedNonLatin1Bytes(text, bytes);
  std::u16string latin1(bytes.begin(), bytes.end());
  for (auto& c : latin1) c = static_cast<unsigned char>(c);
  if (text.find(u"\\U+") == std::u16string::npos && text.find(u"\\u+") == std::u16string::npos) {
    // Only texts that hold no escape-like sequence of their own can be compared.
    bool plain = true;
    for (std::size_t i = 0; i + 2 < text.size(); ++i)
      if (text[i] == u'\\' && text[i + 1] == u'U' && text[i + 2] == u'+') plain = false;
    if (plain && resolveUnicodeEscapes(latin1) != text)
      fuzz::fail("resolveUnicodeEscapes(escapeNonLatin1Characters(x)) differs from x");
  }
  (void)hexByte(size & 0xFF);
  return 0;
}
