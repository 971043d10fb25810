// The version probe over arbitrary bytes, as a drawing and as a skeleton.
#include "foundations/error.h"
#include "foundations/line_reader.h"
#include "foundations/version_probe.h"
#include "support.h"

using namespace lexdraft;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string path = fuzz::writeScratch("probe.dxf", bytes);
  try {
    AnsiLineReader drawing(path);
    readDrawingVersion(drawing);
  } catch (const Error&) {
  }
  try {
    UnicodeLineReader skeleton(path);
    readDrawingVersion(skeleton);
  } catch (const Error&) {
  }
  return 0;
}
