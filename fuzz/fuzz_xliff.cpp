// XLIFF read a piece at a time: any bytes, cut anywhere, give the pieces or the fault the whole
// bytes give, and the unit reader never fails but with an error naming the line.
#include <algorithm>
#include <string>
#include <vector>

#include "engines/xliff_reader.h"
#include "foundations/error.h"
#include "support.h"
#include "xml_piece_reader.h"

using namespace lexdraft;

namespace {

// Every piece as one line, or the fault as the last line.
std::vector<std::string> piecesOf(std::string_view xml, std::size_t size) {
  XmlPieceReader reader(
      XmlPieceReader::sourceOf(xml, size), "t.xlf",
      [](std::string_view name, const std::vector<std::string>& open) {
        return (name == "unit" || name == "trans-unit") && !open.empty();
      });
  std::vector<std::string> pieces;
  try {
    XmlPieceReader::Piece piece;
    while (reader.next(piece))
      pieces.push_back(std::to_string(static_cast<int>(piece.kind)) + " " +
                       std::to_string(piece.line) + " " + std::string(piece.text));
  } catch (const Error& e) {
    pieces.push_back("fault " + std::to_string(e.line()) + " " + e.cause());
  }
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> whole = piecesOf(bytes, bytes.size() + 1);
  const std::size_t cut = 1 + (size > 0 ? data[0] % 7 : 0);
  if (piecesOf(bytes, cut) != whole)
    fuzz::fail("pieces of " + std::to_string(cut) + " bytes read otherwise than the whole");
  try {
    parseXliff(std::string(bytes), "t.xlf");
  } catch (const Error& e) {
    if (e.file() != "t.xlf") fuzz::fail("an error that does not name the file: " + e.cause());
  }
  return 0;
}
