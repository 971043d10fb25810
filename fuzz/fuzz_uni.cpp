// Unicode escapes: Uni never reads past its text; escaped output decodes back.
#include "foundations/codecs.h"
#include "foundations/error.h"
#include "support.h"

using namespace lexdraft;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text = fuzz::asUtf16(data, size);
  try {
    Uni(text);
  } catch (const Error&) {
  }
  std::u16string lenient = Uni(text, MalformedEscapes::KeepAsText);
  if (lenient.size() > text.size()) fuzz::fail("Uni made a text longer");

  // Escapes written by Uni2 come back as the same code units when read as Latin-1 bytes.
  std::string bytes;
  appendUni2Bytes(text, bytes);
  std::u16string latin1(bytes.begin(), bytes.end());
  for (auto& c : latin1) c = static_cast<unsigned char>(c);
  if (text.find(u"\\U+") == std::u16string::npos && text.find(u"\\u+") == std::u16string::npos) {
    // Only texts that hold no escape-like sequence of their own can be compared.
    bool plain = true;
    for (std::size_t i = 0; i + 2 < text.size(); ++i)
      if (text[i] == u'\\' && text[i + 1] == u'U' && text[i + 2] == u'+') plain = false;
    if (plain && Uni(latin1) != text) fuzz::fail("Uni(Uni2(x)) differs from x");
  }
  (void)Hex2(size & 0xFF);
  return 0;
}
