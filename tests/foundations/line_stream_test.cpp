/*
 * Exercises the line readers and writers on real files in a temporary folder. The readers must
 * give back the same lines whatever the encoding, the line end or the place where a read cuts the
 * data, and must report line numbers and offsets that a later seek can use. The writers must
 * produce exact bytes, and an output file must leave its target as it was until commit() is
 * called. Byte-swapped copies of the UTF-16LE text serve as the big-endian samples.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "foundations/error.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"
#include "foundations/utf8.h"
#include "support/child_process.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Copies each line into a string of its own, because the reader is gone when the function returns.
std::vector<std::string> ansiLines(const std::string& path) {
  AnsiLineReader reader(path);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  return lines;
}

// Returns the lines as UTF-8, so that one list of expected lines serves files in every encoding.
// The encoding is asked for before the first next(), so the reader must know it once it is
// constructed.
std::vector<std::string> unicodeLines(const std::string& path, TextEncoding* encoding = nullptr) {
  UnicodeLineReader reader(path);
  if (encoding) *encoding = reader.encoding();
  std::vector<std::string> lines;
  std::u16string_view line;
  while (reader.next(line)) lines.push_back(encodeUtf8(line));
  return lines;
}

using Lines = std::vector<std::string>;

TEST(AnsiLineReader, SplitsAtCrLfAndLoneLf) {
  TempDir dir;
  // A line end closes a line and does not open another: an empty file has no lines, a single LF
  // makes one empty line, and "a" CR LF CR LF LF "b" makes four.
  const std::pair<std::string, Lines> cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},  // the last line without a line end still counts
      {"a\r\n\r\n\nb", {"a", "", "", "b"}},
      {"a\rb\r\n", {"a\rb"}},  // a lone CR is no line end
      {"", {}},
      {"\n", {""}},
      {"\xE9t\xE9\n", {"\xE9t\xE9"}},  // bytes stay bytes
  };
  for (const auto& [bytes, expected] : cases) {
    writeFile(dir.file("d.dxf"), bytes);
    EXPECT_EQ(ansiLines(dir.file("d.dxf")), expected);
  }
}

TEST(AnsiLineReader, ReadsLinesLongerThanItsBufferAndCountsThem) {
  TempDir dir;
  std::string longLine(3'000'001, 'x');
  writeFile(dir.file("d.dxf"), "first\n" + longLine + "\r\nlast");
  AnsiLineReader reader(dir.file("d.dxf"));
  std::string_view line;
  ASSERT_TRUE(reader.next(line));
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, longLine);
  EXPECT_EQ(reader.lineNumber(), 2u);
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(reader.next(line));
  // Line ends count as consumed too: 6 bytes for the first line, 3,000,003 for the long one and 4
  // for the last make 3,000,013, the size of the file.
  EXPECT_EQ(reader.bytesConsumed(), reader.fileSize());
}

TEST(AnsiLineReader, MissingFileFailsOrReadsAsEmpty) {
  TempDir dir;
  try {
    AnsiLineReader reader(dir.file("none.dxf"));
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.file(), dir.file("none.dxf"));
    EXPECT_NE(e.cause().find("No such file"), std::string::npos) << e.cause();
  }
  // With ReadAsEmpty the same missing path constructs without an error and has no lines.
  AnsiLineReader empty(dir.file("none.dxf"), AnsiLineReader::IfMissing::ReadAsEmpty);
  std::string_view line;
  EXPECT_FALSE(empty.next(line));
}

TEST(UnicodeLineReader, DetectsTheEncodingOfTranslatedFiles) {
  TempDir dir;
  const std::string text = "##000001##\r\nCaf\xC3\xA9 \xE4\xB8\xAD\r\n";
  std::string be = "\xFE\xFF";
  // Starts at 2 because utf16le() puts a little-endian mark first, and the big-endian one is
  // already in place.
  for (std::size_t i = 2; i < testing::utf16le(text).size(); i += 2) {
    be.push_back(testing::utf16le(text)[i + 1]);
    be.push_back(testing::utf16le(text)[i]);
  }
  const std::pair<std::string, TextEncoding> cases[] = {
      {testing::utf16le(text), TextEncoding::Utf16LE},
      {testing::utf16le(text, false), TextEncoding::Utf16LE},  // zero bytes, no mark
      {be, TextEncoding::Utf16BE},
      {"\xEF\xBB\xBF" + text, TextEncoding::Utf8},
      {text, TextEncoding::Utf8},
  };
  for (const auto& [bytes, encoding] : cases) {
    writeFile(dir.file("t.txt"), bytes);
    TextEncoding found;
    EXPECT_EQ(unicodeLines(dir.file("t.txt"), &found),
              (Lines{"##000001##", "Caf\xC3\xA9 \xE4\xB8\xAD"}));
    EXPECT_EQ(found, encoding);
  }
  // Not valid UTF-8 and no mark: read as UTF-16LE, as translation tools wrote before.
  writeFile(dir.file("t.txt"), "ab\xE9\n");
  TextEncoding found;
  unicodeLines(dir.file("t.txt"), &found);
  EXPECT_EQ(found, TextEncoding::Utf16LE);
}

TEST(UnicodeLineReader, CharactersCutByReadBoundariesStayWhole) {
  TempDir dir;
  // Push multi-byte characters across every offset of the 1 MiB read size.
  std::string line;
  while (line.size() < (1u << 20) + 16)
    line +=
        "\xE4\xB8\xAD\xF0\x9F\x98\x80"
        "a";
  writeFile(dir.file("u8.txt"), line + "\nend");
  Lines lines = unicodeLines(dir.file("u8.txt"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], line);
  // The mark and the "x" take 4 bytes and the repeated group 8, so the 1 MiB offset falls between
  // the two halves of a surrogate pair.
  writeFile(dir.file("u16.txt"), testing::utf16le("x" + line + "\r\nend"));
  lines = unicodeLines(dir.file("u16.txt"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "x" + line);
}

TEST(UnicodeLineReader, AtEndOnlyAfterTheLastLine) {
  TempDir dir;
  writeFile(dir.file("t.txt"), testing::utf16le("a\r\n"));
  UnicodeLineReader reader(dir.file("t.txt"));
  std::u16string_view line;
  EXPECT_FALSE(reader.atEnd());
  EXPECT_TRUE(reader.next(line));
  // True as soon as the last line has been handed out, without a failing next() first; the final
  // CR LF does not count as the start of another line.
  EXPECT_TRUE(reader.atEnd());
  EXPECT_FALSE(reader.next(line));
}

// Each line's place in the file, read forward, takes a reader that seeks there back to the same
// line with the same number, in every encoding and across read boundaries.
TEST(UnicodeLineReader, SeeksBackToEveryLineItReported) {
  TempDir dir;
  std::string text;
  for (int i = 0; text.size() < (1u << 20) * 3 / 2; ++i) {
    // Every third line is plain ASCII and the others hold characters of two and three UTF-8 bytes,
    // so offsets counted in characters would drift from the byte offsets.
    text += std::to_string(i) + (i % 3 ? " caf\xC3\xA9 \xE4\xB8\xAD" : "") +
            std::string(static_cast<std::size_t>(i % 50), 'x');
    text += i % 2 ? "\r\n" : "\n";
  }
  text += "last";
  std::string be = "\xFE\xFF";
  const std::string le = testing::utf16le(text);
  for (std::size_t i = 2; i < le.size(); i += 2) {
    be.push_back(le[i + 1]);
    be.push_back(le[i]);
  }
  const std::pair<const char*, std::string> cases[] = {
      {"UTF-16LE", le}, {"UTF-16LE without mark", testing::utf16le(text, false)},
      {"UTF-16BE", be}, {"UTF-8 with mark", "\xEF\xBB\xBF" + text},
      {"UTF-8", text},
  };
  for (const auto& [what, bytes] : cases) {
    writeFile(dir.file("t.txt"), bytes);
    struct Seen {
      // The offset is where the line starts in the file, and the number counts from 1.
      std::uint64_t offset, number;
      std::u16string line;
    };
    std::vector<Seen> seen;
    {
      UnicodeLineReader reader(dir.file("t.txt"));
      std::u16string_view line;
      while (reader.next(line))
        seen.push_back(Seen{reader.lineOffset(), reader.lineNumber(), std::u16string(line)});
    }
    ASSERT_GT(seen.size(), 1000u) << what;
    EXPECT_EQ(encodeUtf8(seen.back().line), "last") << what;
    UnicodeLineReader reader(dir.file("t.txt"));
    std::u16string_view line;
    // Walks backwards from the last line. The step takes off 97 and the condition one more, so
    // line index 200 is followed by 102 and then 4; from index 97 down, only the condition counts,
    // and each remaining line is tried.
    for (std::size_t i = seen.size(); i-- > 0; i = i > 97 ? i - 97 : i) {
      // The second argument is the number of lines before the place, hence the minus one: the next
      // line read then gets its own number again.
      reader.seek(seen[i].offset, seen[i].number - 1);
      ASSERT_TRUE(reader.next(line)) << what << " line " << seen[i].number;
      ASSERT_EQ(line, seen[i].line) << what << " line " << seen[i].number;
      EXPECT_EQ(reader.lineNumber(), seen[i].number) << what;
      EXPECT_EQ(reader.lineOffset(), seen[i].offset) << what;
      if (i + 1 < seen.size()) {
        ASSERT_TRUE(reader.next(line)) << what;  // and reads on from there
        EXPECT_EQ(line, seen[i + 1].line) << what << " after line " << seen[i].number;
      }
    }
  }
}

// A caller that takes whole lines from the buffer and the others one at a time sees every line
// once, in order, with the numbers next() alone gives, across reads and in both byte orders.
TEST(UnicodeLineReader, BufferedLinesTakenInBlocksAndOneByOneAgree) {
  TempDir dir;
  std::string text;
  for (int i = 0; text.size() < (1u << 20) * 3 / 2; ++i) {
    text += std::to_string(i) + std::string(static_cast<std::size_t>(i % 70), 'x');
    text += i % 5 ? "\r\n" : "\n";
  }
  text += "last";
  const std::string le = testing::utf16le(text);
  std::string be = "\xFE\xFF";
  for (std::size_t i = 2; i < le.size(); i += 2) {
    be.push_back(le[i + 1]);
    be.push_back(le[i]);
  }
  for (const auto& [what, bytes] : {std::pair{"UTF-16LE", le}, std::pair{"UTF-16BE", be}}) {
    writeFile(dir.file("t.txt"), bytes);
    std::vector<std::u16string> expected;
    {
      UnicodeLineReader reader(dir.file("t.txt"));
      std::u16string_view line;
      while (reader.next(line)) expected.emplace_back(line);
    }
    UnicodeLineReader reader(dir.file("t.txt"));
    std::size_t seen = 0;
    // Round 0 takes nothing from the buffer, and later rounds take up to eight lines, so the
    // switch between block and single line falls at changing places. The loop ends when next()
    // finds no more lines.
    for (unsigned round = 0;; ++round) {
      // Take up to `round % 9` whole lines of the buffer, then one line alone.
      std::u16string_view block = reader.bufferedLines();
      std::size_t units = 0;
      std::uint64_t lines = 0;
      // Stops at the last LF in the buffer: a line whose end has not been read yet is left for
      // next(), which must return it whole.
      for (std::size_t at; lines < round % 9 && (at = block.find(u'\n', units)) != block.npos;) {
        std::u16string_view line = block.substr(units, at - units);
        // Buffered text still has its line ends, so one CR is dropped here to match what next()
        // returns.
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        ASSERT_LT(seen, expected.size()) << what;
        ASSERT_EQ(line, expected[seen]) << what << " line " << seen + 1;
        ++seen;
        ++lines;
        units = at + 1;
      }
      // The units include the line ends and are UTF-16 units, not bytes: taking "0" LF and "1x" CR
      // LF skips 2 + 4 = 6 units and 2 lines. Both numbers must describe the same stretch, or the
      // line numbers checked below go wrong.
      reader.skipLines(units, lines);
      EXPECT_EQ(reader.lineNumber(), seen) << what;
      std::u16string_view line;
      // Reading one line in each round also guarantees progress when the buffer holds no whole
      // line.
      if (!reader.next(line)) break;
      ASSERT_LT(seen, expected.size()) << what;
      ASSERT_EQ(line, expected[seen]) << what << " line " << seen + 1;
      ++seen;
      EXPECT_EQ(reader.lineNumber(), seen) << what;
    }
    EXPECT_EQ(seen, expected.size()) << what;
  }
}

TEST(LineWriters, WriteCrLfAndTheByteOrderMark) {
  TempDir dir;
  {
    UnicodeLineWriter w(dir.file("u.txt"));
    w.writeLine(u"\u00E9");
    w.write(u"a");
    w.writeAscii("bc");
    // An empty writeLine() ends the line that write() and writeAscii() began, so "abc" comes out
    // as one line.
    w.writeLine(u"");
    w.commit();
    AnsiLineWriter a(dir.file("a.dxf"));
    a.writeLine("\xE9");
    a.write("x");
    a.writeLine("");
    a.commit();
  }
  // The length is given because the text holds zero bytes: 2 for the mark, 2 for the first
  // character, 6 for "abc" and 4 for each of the two line ends make 18.
  EXPECT_EQ(readFile(dir.file("u.txt")),
            std::string("\xFF\xFE\xE9\0\r\0\n\0a\0b\0c\0\r\0\n\0", 18));
  EXPECT_EQ(readFile(dir.file("a.dxf")), "\xE9\r\nx\r\n");
}

TEST(OutputFile, ReplacesTheTargetOnlyWhenCommitted) {
  TempDir dir;
  writeFile(dir.file("plan.dxf"), "old");
  {
    OutputFile out(dir.file("plan.dxf"));
    out.write("new");
    out.flush();
    // Even after a flush the new bytes are only in the temporary file, so anyone who opens the
    // target still reads the old content.
    EXPECT_EQ(readFile(dir.file("plan.dxf")), "old");
    EXPECT_TRUE(
        isTemporaryOutputName(std::filesystem::path(out.temporaryPath()).filename().string()));
  }  // dropped without commit
  EXPECT_EQ(readFile(dir.file("plan.dxf")), "old");
  // One entry left in the folder means that the temporary file went away with the dropped writer.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  {
    OutputFile out(dir.file("plan.dxf"));
    out.write("new");
    out.commit();
  }
  EXPECT_EQ(readFile(dir.file("plan.dxf")), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(OutputFile, AFolderWithoutWriteAccessIsAnErrorNamingTheTarget) {
  // Access rights do not hold back a privileged user, so the test means nothing unless the child
  // can run without privileges.
  if (!testing::canTestAccessRights()) GTEST_SKIP() << "no unprivileged user";
  TempDir dir;
  // Readable for anyone, writable for no one; the child runs as an unprivileged user.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read |
                                               std::filesystem::perms::owner_exec |
                                               std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
  // The file and the cause of the error, one per line.
  const std::string error = testing::runInChild(
      [&] {
        try {
          OutputFile out(dir.file("plan-trans1.txt"));
          return std::string("no error");
        } catch (const Error& e) {
          // The error goes back as text, since an exception cannot leave the child process.
          return e.file() + "\n" + e.cause();
        }
      },
      {.unprivileged = true, .maxFileBytes = std::nullopt, .environment = {}});
  // The error must name the file the caller asked for, not the temporary one beside it.
  EXPECT_TRUE(error.starts_with(dir.file("plan-trans1.txt") + "\n")) << error;
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
}

}  // namespace
}  // namespace lexdraft
