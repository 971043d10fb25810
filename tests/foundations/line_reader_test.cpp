#include "foundations/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::TempDir;
using testing::writeFile;

// A file of many buffers goes through the read-ahead thread, or without it piece by piece on the
// calling thread: lines that cross a piece's end, lines longer than the room kept for them, a line
// longer than a whole buffer, both line ends and a last line without one must all come out whole,
// with the right numbers and byte counts.
TEST(AnsiLineReader, LinesOfEveryKindComeOutWholeAcrossReadAheadPieces) {
  TempDir dir;
  std::string content;
  std::vector<std::string> lines;
  std::vector<std::uint64_t> consumedAfter;
  for (int i = 0; content.size() < 15'000'000; ++i) {
    std::string line;
    if (i == 40'000)
      line.assign(5'000'001, 'L');  // longer than a buffer
    else if (i % 997 == 0)
      line.assign(70'000 + i % 13, static_cast<char>('a' + i % 26));  // longer than the headroom
    else
      line.assign(static_cast<std::size_t>(i % 37), static_cast<char>('A' + i % 26));
    if (i % 5 == 0 && line.size() > 1) line.front() = '\r';  // a lone CR stays in the line
    if (i % 7 == 0 && !line.empty()) line.back() = '\r';     // CR LF or CR CR LF: one CR goes
    content += line;
    content += i % 2 ? "\r\n" : "\n";
    lines.push_back(line);
    consumedAfter.push_back(content.size());
  }
  content += "last";
  lines.push_back("last");
  consumedAfter.push_back(content.size());
  writeFile(dir.file("d.dxf"), content);

  for (IoThreads threads : {IoThreads::Allowed, IoThreads::None}) {
    SCOPED_TRACE(threads == IoThreads::Allowed ? "reading ahead" : "on the calling thread");
    AnsiLineReader reader(dir.file("d.dxf"), AnsiLineReader::IfMissing::Fail, threads);
    std::string_view line;
    std::size_t n = 0;
    while (reader.next(line)) {
      ASSERT_LT(n, lines.size());
      std::string_view expected = lines[n];
      // After a line's own CR, a lone LF reads as CR LF; before CR LF, that CR stays.
      if (n % 2 == 0 && expected.ends_with('\r')) expected.remove_suffix(1);
      ASSERT_EQ(line, expected) << "line " << n + 1;
      ASSERT_EQ(reader.lineNumber(), n + 1);
      ASSERT_EQ(reader.bytesConsumed(), consumedAfter[n]) << "line " << n + 1;
      ++n;
    }
    EXPECT_EQ(n, lines.size());
    EXPECT_FALSE(reader.next(line));
  }
}

}  // namespace
}  // namespace lexdraft
