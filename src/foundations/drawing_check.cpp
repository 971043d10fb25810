#include "foundations/drawing_check.h"

#include "foundations/error.h"

namespace lexdraft {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

void checkAsciiDrawing(std::string_view head, const std::string& path) {
  const std::string saveAsAscii = "; save it as ASCII DXF and try again";
  if (head.starts_with("AutoCAD Binary DXF"))
    throw Error(path, 0, "this is a binary DXF file, not an ASCII DXF drawing" + saveAsAscii);
  if (head.size() >= 6 && head.starts_with("AC10") && isDigit(head[4]) && isDigit(head[5]))
    throw Error(path, 0, "this is a DWG file, not an ASCII DXF drawing" + saveAsAscii);
  if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF"))
    throw Error(path, 0, "this drawing is saved as UTF-16 text, not as ASCII DXF" + saveAsAscii);
}

}  // namespace lexdraft
