/*
 * Each test writes a small drawing text to a temporary file, opens a line reader on it and checks
 * what readDrawingVersion or readDrawingHeader makes of it. The first function yields a version
 * number, the second a version together with an optional code page name. Both take the narrow and
 * the Unicode reader. A missing version gives 0, whereas a version that is present but unreadable
 * or cut short throws an Error.
 */
#include "foundations/version_probe.h"

#include <gtest/gtest.h>

#include <optional>

#include "foundations/line_reader.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::TempDir;

// A ver of 0 is an ordinary result: the text ended without giving a non-zero version.
struct ProbeCase {
  std::string drawing;
  std::int32_t ver;  // -1: the probe fails
};

// The number follows the two letters, two lines below the name: "AC 1018 " gives 1018, so blanks
// around the digits do no harm.
TEST(ReadDrawingVersion, FindsTheFirstNonZeroVersion) {
  const ProbeCase cases[] = {
      {"  9\n$ACADVER\n  1\nAC1021\n", 1021},
      {"  9\r\n$ACADVER\r\n  1\r\nAC1015 \r\n", 1015},
      {"$ACADVER\n1\nAC 1018 \n", 1018},
      {"  9\n $ACADVER\n  1\nAC1021\n", 0},  // a blank before it: not the header variable
      {"  9\n$ACADVER \n  1\nAC1021\n", 0},
      {"  9\n$acadver\n  1\nAC1021\n", 0},
      {"no header at all\n", 0},
      {"", 0},
      {"$ACADVER\n  1\nAC0\n$ACADVER\n  1\nAC1009\n", 1009},     // 0 lets the probe look further
      {"$ACADVER\n  1\nAC1009\n$ACADVER\n  1\nAC2.10\n", 1009},  // stops at the first number
      {"$ACADVER\n  1\nAC\n", -1},
      {"$ACADVER\n  1\nAC2.10\n", -1},
      {"$ACADVER\n  1\nAC99999999999\n", 999999999},  // nine characters at most
      {"$ACADVER\n  1\n", -1},                        // ends before the value line
      {"$ACADVER\n", -1},
  };
  TempDir dir;
  for (const auto& c : cases) {
    testing::writeFile(dir.file("d.dxf"), c.drawing);
    // The reader is built after the file is written and ends with the loop body, before the next
    // case overwrites the same file.
    AnsiLineReader reader(dir.file("d.dxf"));
    if (c.ver < 0) {
      EXPECT_THROW(readDrawingVersion(reader), Error) << c.drawing;
    } else {
      EXPECT_EQ(readDrawingVersion(reader), c.ver) << c.drawing;
    }
  }
}

TEST(ReadDrawingVersion, ErrorsNameTheFileAndTheValueLine) {
  TempDir dir;
  testing::writeFile(dir.file("d.dxf"), "  0\nSECTION\n  9\n$ACADVER\n  1\nAC2.10\n");
  AnsiLineReader reader(dir.file("d.dxf"));
  try {
    readDrawingVersion(reader);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.file(), dir.file("d.dxf"));
    EXPECT_EQ(e.line(), 6u);
    EXPECT_NE(e.cause().find("AC2.10"), std::string::npos) << e.cause();
  }
}

TEST(ReadDrawingVersion, ReadsTheSkeletonAsUnicodeText) {
  TempDir dir;
  testing::writeFile(dir.file("s.txt"), testing::utf16le("  9\r\n$ACADVER\r\n  1\r\nAC1027\r\n"));
  UnicodeLineReader reader(dir.file("s.txt"));
  EXPECT_EQ(readDrawingVersion(reader), 1027);
}

// An empty codePage means that no name is reported, which is no failure.
struct HeaderCase {
  std::string drawing;
  std::int32_t ver;
  std::optional<std::string> codePage;
};

// The two variables may come in either order. The name keeps its case and trailing blank, and a
// byte outside ASCII becomes a question mark.
TEST(ReadDrawingHeader, FindsTheCodePageOfDrawingsUpToAC1018) {
  const HeaderCase cases[] = {
      {"  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_1251\n", 1015, "ANSI_1251"},
      {"  9\r\n$DWGCODEPAGE\r\n  3\r\nansi_936 \r\n  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n", 1009,
       "ansi_936 "},
      {"$DWGCODEPAGE\n  3\nANSI_1250\n", 0, "ANSI_1250"},  // no version: read to the end
      {"$DWGCODEPAGE\n  3\nANSI_\xE9\n$ACADVER\n  1\nAC1015\n", 1015, "ANSI_?"},
      // Only the header section is searched, and not at all for UTF-8 drawings.
      {"$ACADVER\n  1\nAC1015\n  0\nENDSEC\n  9\n$DWGCODEPAGE\n  3\nANSI_1251\n", 1015, {}},
      {"$ACADVER\n  1\nAC1021\n  9\n$DWGCODEPAGE\n  3\nANSI_1251\n", 1021, {}},
      {"$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\n", 1015, {}},  // cut short
      {"$ACADVER\n  1\nAC1015\n  9\n$dwgcodepage\n  3\nANSI_1251\n", 1015, {}},
      {"$ACADVER\n  1\nAC1015\n", 1015, {}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    testing::writeFile(dir.file("d.dxf"), c.drawing);
    AnsiLineReader reader(dir.file("d.dxf"));
    DrawingHeader header = readDrawingHeader(reader);
    EXPECT_EQ(header.version, c.ver) << c.drawing;
    EXPECT_EQ(header.codePageName, c.codePage) << c.drawing;
  }
}

TEST(ReadDrawingHeader, FailsAsTheVersionProbeDoesAndReadsSkeletons) {
  TempDir dir;
  // The second text has a good code page but ends right after $ACADVER: a name already found does
  // not excuse a broken version.
  for (const char* bad : {"$ACADVER\n  1\nAC\n", "$DWGCODEPAGE\n  3\nANSI_1251\n$ACADVER\n"}) {
    testing::writeFile(dir.file("d.dxf"), bad);
    AnsiLineReader reader(dir.file("d.dxf"));
    EXPECT_THROW(readDrawingHeader(reader), Error) << bad;
  }
  testing::writeFile(dir.file("s.txt"),
                     testing::utf16le("  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n  9\r\n$DWGCODEPAGE\r\n"
                                      "  3\r\nANSI_932\r\n"));
  UnicodeLineReader reader(dir.file("s.txt"));
  DrawingHeader header = readDrawingHeader(reader);
  EXPECT_EQ(header.version, 1015);
  EXPECT_EQ(header.codePageName, "ANSI_932");
}

}  // namespace
}  // namespace lexdraft
