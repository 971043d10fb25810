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
};

// The file names are the same in each call, so a later scan in the same directory writes over an
// earlier one; the contents are copied into the result first. When the scan throws, both file
// strings stay empty and the message is kept instead.
Scanned scan(const TempDir& dir, const std::string& drawing, std::int32_t ver,
             const ScanOptions& options, bool lineByLine) {
  const std::string path = dir.file("d.dxf");
  testing::writeFile(path, drawing);
  const CodePage ansi = CodePage::windows1252();
  Scanned scanned;
  try {
    UnicodeLineWriter text(dir.file("t1.txt"));
    UnicodeLineWriter skeleton(dir.file("t2.txt"));
    ScanTarget target{ver, ansi, options, text, skeleton, nullptr};
    AnsiLineReader lines(path);
    if (lineByLine) {
      scanDrawingLineByLine(lines, target);
    } else {
      scanDrawing(lines, target);
    }
    // Both files are committed before either is read back, because the writers are still alive at
    // this point.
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
    // One draw supplies the five switches, a bit each, so all 32 combinations can come up.
    const unsigned flags = static_cast<unsigned>(random());
    ScanOptions options{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0, (flags & 8) != 0,
                        (flags & 16) != 0};
    const std::int32_t ver = utf8 ? 1027 : 1015;
    Scanned fast = scan(dir, drawing, ver, options, false);
    Scanned plain = scan(dir, drawing, ver, options, true);
    // Compared first because a failed scan leaves both file strings empty, and two empty strings
    // would match whatever went wrong.
    ASSERT_EQ(fast.error, plain.error) << "drawing " << i;
    ASSERT_EQ(fast.skeletonFile, plain.skeletonFile) << "drawing " << i;
    ASSERT_EQ(fast.textFile, plain.textFile) << "drawing " << i;
  }
}

TEST(ExtractionPaths, ErrorsNameTheSameLine) {
  TempDir dir;
  // The malformed escape is on the sixth line, and that is the number the message must give on
  // both paths.
  const std::string drawing = "  0\r\nTEXT\r\n100\r\nAcDbText\r\n  1\r\nbad \\U+12\r\n";
  Scanned fast = scan(dir, drawing, 1015, ScanOptions{}, false);
  Scanned plain = scan(dir, drawing, 1015, ScanOptions{}, true);
  EXPECT_NE(fast.error.find("line 6: malformed Unicode escape"), std::string::npos) << fast.error;
  EXPECT_EQ(fast.error, plain.error);
}

}  // namespace
}  // namespace lexdraft
