// The word-count scanner over arbitrary lines: it never fails, and its fast path agrees with the
// character-by-character rule.
#include "engines/count_scanner.h"
#include "support.h"

using namespace lexdraft;

namespace {

std::uint64_t count(std::string_view bytes, const CountContext& context) {
  CountState state;
  std::size_t start = 0;
  while (start <= bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    countLine(state, context, bytes.substr(start, end - start));
    start = end + 1;
  }
  return state.drawingWords;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::uint8_t flags = data[0];
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  CountOptions options;
  options.ignoreWordsWithDigits = flags & 1;
  options.mtext = (flags >> 1) & 1;
  options.dtext = (flags >> 2) & 1;
  options.otherObjects = (flags >> 3) & 1;
  static const CodePage western = CodePage::windows1252();
  std::int32_t ver = flags & 16 ? 1027 : 1015;
  CountContext fast(options, western, ver);
  CountContext slow(options, western, ver);
  slow.asciiFastPath = false;
  CountContext decoded(options, western, ver);
  decoded.asciiFastPath = false;
  decoded.splitBytes = false;
  std::uint64_t words = count(bytes, fast);
  if (words != count(bytes, slow)) fuzz::fail("fast and plain counts differ");
  // Above AC1018 a NUL ends a decoded text, so cutting a line before or after decoding it differs
  // there; drawings of that kind are always cut on their bytes.
  bool comparable = ver <= 1018 || bytes.find('\0') == std::string_view::npos;
  if (comparable && words != count(bytes, decoded))
    fuzz::fail("cutting bytes and cutting text differ");
  return 0;
}
