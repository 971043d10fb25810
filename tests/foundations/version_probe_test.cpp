#include "foundations/version_probe.h"

#include <gtest/gtest.h>

#include "foundations/line_reader.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::TempDir;

struct ProbeCase {
  std::string drawing;
  std::int32_t ver;  // -1: the probe fails
};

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

}  // namespace
}  // namespace lexdraft
