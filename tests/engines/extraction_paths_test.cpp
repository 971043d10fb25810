// The extraction scanner's short path for ordinary lines against its plain path, which takes every
// line through the step that handles every case: both must write the same pair.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engines/extraction_scanner.h"
#include "foundations/error.h"
#include "scan_line_by_line.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::TempDir;

// Lines that steer the scanner: markers, group codes, section names, and values with inline codes,
// escapes and bytes from 128 up.
const std::vector<std::string> kLines = {
    "  0",
    "  1",
    "  2",
    "  3",
    "  4",
    "304",
    " 10",
    " 20",
    " 30",
    "100",
    "SECTION",
    "HEADER",
    "CLASSES",
    "ENTITIES",
    "ENDSEC",
    "TEXT",
    "MTEXT",
    "AcDbText",
    "AcDbMText",
    "AcDbMLeader",
    "AcDbEntity",
    "CELL_VALUE",
    "ACFD_FIELD_VALUE",
    "AcDbAnnotScaleObjectContextData",
    "",
    " ",
    "1.5",
    "Kitchen",
    "{\\fArial|b1;Notes}\\PLine",
    "\\U+4E2D text",
    "caf\xE9",
    "\xC3\xA9t\xC3\xA9",
    "a\\Pb|c}d{e",
    "x\\",
    "\\u+0041",
    "Plain words, one segment",
    "   ",
    "tab\tand\rcarriage return",
    "\\pxqc;Centred\\~text\\Oover\\o",
    "a\\\\b\\{c\\}\\M+5BFAA",
    "line\\U+000Abreak",
};

// Opens with the $ACADVER variable set to the given version, then adds 0 to 399 lines drawn
// independently from kLines. Group codes and values need not pair up, so a marker can stand where
// a value belongs and the other way round.
std::string randomDrawing(std::mt19937& random, const char* version) {
  std::string drawing = "  9\r\n$ACADVER\r\n  1\r\n";
  drawing += version;
  drawing += "\r\n";
  for (int i = random() % 400; i > 0; --i) {
    drawing += kLines[random() % kLines.size()];
    // About one line in four ends with a bare LF, so both kinds of line end can reach the reader
    // within one file.
    drawing += random() % 4 == 0 ? "\n" : "\r\n";
  }
  return drawing;
}

struct Scanned {
  std::string textFile;
  std::string skeletonFile;
  std::string error;
  int tenthSegments = 0;  // calls of onTenthSegment
};

enum class Path { LineByLine, OneThread, TwoThreads };

Scanned scan(const TempDir& dir, const std::string& drawing, std::int32_t ver,
             const ScanOptions& options, Path path) {
  const std::string drawingPath = dir.file("d.dxf");
  testing::writeFile(drawingPath, drawing);
  const CodePage ansi = CodePage::windows1252();
  Scanned scanned;
  try {
    UnicodeLineWriter text(dir.file("t1.txt"));
    UnicodeLineWriter skeleton(dir.file("t2.txt"));
    ScanTarget target{ver,      ansi,
                      options,  text,
                      skeleton, [&] { ++scanned.tenthSegments; },
                      path == Path::TwoThreads};
    AnsiLineReader lines(drawingPath);
    if (path == Path::LineByLine) {
      scanDrawingLineByLine(lines, target);
    } else {
      scanDrawing(lines, target);
    }
    text.commit();
    skeleton.commit();
    scanned.textFile = testing::readFile(dir.file("t1.txt"));
    scanned.skeletonFile = testing::readFile(dir.file("t2.txt"));
  } catch (const Error& e) {
    scanned.error = e.what();
  }
  return scanned;
}

TEST(ExtractionPaths, ShortPathWritesWhatThePlainPathWrites) {
  std::mt19937 random(11);
  TempDir dir;
  for (int i = 0; i < 250; ++i) {
    const bool utf8 = i % 2 == 1;
    const std::string drawing = randomDrawing(random, utf8 ? "AC1027" : "AC1015");
    const unsigned flags = static_cast<unsigned>(random());
    ScanOptions options{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0, (flags & 8) != 0,
                        (flags & 16) != 0};
    const std::int32_t ver = utf8 ? 1027 : 1015;
    Scanned plain = scan(dir, drawing, ver, options, Path::LineByLine);
    for (Path path : {Path::OneThread, Path::TwoThreads}) {
      Scanned fast = scan(dir, drawing, ver, options, path);
      ASSERT_EQ(fast.error, plain.error) << "drawing " << i;
      ASSERT_EQ(fast.skeletonFile, plain.skeletonFile) << "drawing " << i;
      ASSERT_EQ(fast.textFile, plain.textFile) << "drawing " << i;
    }
  }
}

// Large enough that the second thread takes many batches: runs of lines longer than a batch,
// values of every length and the progress dots of every segment.
TEST(ExtractionPaths, SecondThreadWritesWhatOneThreadWrites) {
  std::mt19937 random(5);
  TempDir dir;
  std::string drawing = "  9\r\n$ACADVER\r\n  1\r\nAC1027\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  while (drawing.size() < (6u << 20)) {
    if (random() % 2000 == 0) {
      for (int i = 0; i < 30000; ++i) drawing += " 10\r\n1.5\r\n";
    }
    drawing += "  0\r\nMTEXT\r\n100\r\nAcDbMText\r\n";
    for (int chunks = random() % 3; chunks > 0; --chunks)
      drawing += "  3\r\n" + std::string(250, 'a') + "\\P\r\n";
    for (int i = random() % 5; i >= 0; --i) {
      drawing += "  1\r\n";
      drawing += kLines[random() % kLines.size()];
      drawing += "\r\n";
    }
  }
  drawing += "  0\r\nENDSEC\r\n";
  ScanOptions options;
  options.includeCoordinates = true;
  Scanned one = scan(dir, drawing, 1027, options, Path::OneThread);
  Scanned two = scan(dir, drawing, 1027, options, Path::TwoThreads);
  ASSERT_EQ(one.error, "");
  ASSERT_GT(one.tenthSegments, 1000);
  EXPECT_EQ(two.error, "");
  EXPECT_EQ(two.tenthSegments, one.tenthSegments);
  EXPECT_TRUE(two.skeletonFile == one.skeletonFile);
  EXPECT_TRUE(two.textFile == one.textFile);
}

// A failure found behind the scanner names the line it was found on, and the dots stop there.
TEST(ExtractionPaths, ErrorsNameTheSameLine) {
  TempDir dir;
  const std::string text = "  0\r\nTEXT\r\n100\r\nAcDbText\r\n  1\r\nword\r\n";
  std::string late;  // the failure in a batch handed to the second thread, far after the first
  for (int i = 0; i < 20000; ++i) late += text + " 10\r\n1.5\r\n";
  const std::string bad = "  0\r\nTEXT\r\n100\r\nAcDbText\r\n  1\r\nbad \\U+12\r\n";
  const struct {
    std::string drawing;
    std::string line;
  } cases[] = {
      {bad, "line 6: "},
      {late + bad + late, "line 160006: "},
  };
  for (const auto& c : cases) {
    Scanned plain = scan(dir, c.drawing, 1015, ScanOptions{}, Path::LineByLine);
    EXPECT_NE(plain.error.find(c.line + "malformed Unicode escape"), std::string::npos)
        << plain.error;
    for (Path path : {Path::OneThread, Path::TwoThreads}) {
      Scanned fast = scan(dir, c.drawing, 1015, ScanOptions{}, path);
      EXPECT_EQ(fast.error, plain.error);
      EXPECT_EQ(fast.tenthSegments, plain.tenthSegments);
    }
  }
}

}  // namespace
}  // namespace lexdraft
