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

// The translation file pair read through the read-ahead thread or on the calling thread alone:
// in both byte orders (the byte-order mark leaves every piece after the first with an odd byte
// carried), with lines longer than the room kept before a piece and one longer than a piece,
// every line must come out whole with its number and its place in the file; a seek while a piece
// is being read ahead must read on from the place asked for.
TEST(UnicodeLineReader, LinesComeOutWholeAcrossReadAheadPiecesAndSeeksReadOnFromThere) {
  TempDir dir;
  std::u16string text;
  std::vector<std::u16string> lines;
  for (int i = 0; text.size() < 3'000'000; ++i) {
    std::u16string line;
    if (i == 20'000)
      line.assign(600'001, u'L');  // longer than a piece
    else if (i % 499 == 0)
      line.assign(40'000 + i % 11, static_cast<char16_t>(u'a' + i % 26));  // longer than the room
    else
      line.assign(static_cast<std::size_t>(i % 41), static_cast<char16_t>(0x4E00 + i % 300));
    text += line;
    text += i % 3 ? u"\r\n" : u"\n";
    lines.push_back(line);
  }
  text += u"last";
  lines.push_back(u"last");
  std::string le = "\xFF\xFE";
  std::string be = "\xFE\xFF";
  for (char16_t unit : text) {
    le.push_back(static_cast<char>(unit & 0xFF));
    le.push_back(static_cast<char>(unit >> 8));
    be.push_back(static_cast<char>(unit >> 8));
    be.push_back(static_cast<char>(unit & 0xFF));
  }
  for (const auto& [order, bytes] : {std::pair{"UTF-16LE", le}, std::pair{"UTF-16BE", be}}) {
    writeFile(dir.file("t.txt"), bytes);
    for (IoThreads threads : {IoThreads::Allowed, IoThreads::None}) {
      SCOPED_TRACE(std::string(order) +
                   (threads == IoThreads::Allowed ? ", reading ahead" : ", on the calling thread"));
      UnicodeLineReader reader(dir.file("t.txt"), UnicodeLineReader::IfMissing::Fail, threads);
      std::vector<std::uint64_t> offsets;
      std::u16string_view line;
      std::uint64_t expectedOffset = 2;
      while (reader.next(line)) {
        const std::size_t n = offsets.size();
        ASSERT_LT(n, lines.size());
        ASSERT_EQ(line, lines[n]) << "line " << n + 1;
        ASSERT_EQ(reader.lineNumber(), n + 1);
        ASSERT_EQ(reader.lineOffset(), expectedOffset) << "line " << n + 1;
        offsets.push_back(expectedOffset);
        expectedOffset += 2 * (lines[n].size() + (n % 3 ? 2 : 1));
      }
      ASSERT_EQ(offsets.size(), lines.size());

      // Seek back from the middle of the file, where a piece is read ahead, and read on across
      // pieces again.
      for (std::size_t at : {lines.size() / 2, std::size_t{20'000}, std::size_t{3}}) {
        reader.seek(offsets[at], at);
        for (std::size_t n = at; n < at + 30'000 && n < lines.size(); ++n) {
          ASSERT_TRUE(reader.next(line));
          ASSERT_EQ(line, lines[n]) << "after a seek, line " << n + 1;
          ASSERT_EQ(reader.lineOffset(), offsets[n]);
          ASSERT_EQ(reader.lineNumber(), n + 1);
        }
      }
    }
  }
}

}  // namespace
}  // namespace lexdraft
