/*
 * Checks endsWithEofLine(), which tells whether a drawing was written to its end by looking at the
 * last line that holds anything. Each sample is tried as plain bytes, as UTF-16LE and as UTF-16BE,
 * and the answer must be the same in all three.
 */
#include "foundations/drawing_check.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::TempDir;

TEST(EndsWithEofLine, TheLastLineThatHoldsAnythingIsEof) {
  const std::string longTail(2000, ' ');
  const std::pair<std::string, bool> drawings[] = {
      {"  0\r\nSECTION\r\n  0\r\nEOF\r\n", true},
      {"  0\nEOF", true},
      {"  0\r\nEOF\r\n\r\n  \r\n\x1A", true},  // blank lines and an old end-of-file mark
      {"  0\r\nEOF\r\n" + std::string(10, '\0'), true},
      {"  0\r\nEOF" + longTail, true},
      {"  0\r\n  EOF  \r\n", true},
      {"  0\r\nSECTION\r\n  2\r\nENTITIES\r\n", false},
      {"  0\r\nEOF\r\n  0\r\nLINE\r\n", false},
      {"  0\r\nXEOF\r\n", false},
      {"", false},
      {std::string(3000, 'x') + "EOF", false},
  };
  TempDir dir;
  for (const auto& [bytes, complete] : drawings) {
    testing::writeFile(dir.file("d.dxf"), bytes);
    EXPECT_EQ(endsWithEofLine(dir.file("d.dxf")), complete) << bytes.substr(0, 40);
    // The skeleton of the same lines, as extraction and CAT tools save it.
    testing::writeFile(dir.file("s.txt"), testing::utf16le(bytes));
    EXPECT_EQ(endsWithEofLine(dir.file("s.txt"), TextEncoding::Utf16LE), complete)
        << bytes.substr(0, 40);
    std::string be = "\xFE\xFF";
    const std::string le = testing::utf16le(bytes);
    // Starts at 2 to skip the little-endian mark, then swaps each pair: E, stored as 45 00,
    // becomes 00 45.
    for (std::size_t i = 2; i + 1 < le.size(); i += 2) {
      be.push_back(le[i + 1]);
      be.push_back(le[i]);
    }
    testing::writeFile(dir.file("s.txt"), be);
    EXPECT_EQ(endsWithEofLine(dir.file("s.txt"), TextEncoding::Utf16BE), complete)
        << bytes.substr(0, 40);
  }
  // A missing file counts as complete, so a true result does not prove that the file exists.
  EXPECT_TRUE(endsWithEofLine(dir.file("none.dxf")));  // reading it reports what is wrong
}

}  // namespace
}  // namespace lexdraft
