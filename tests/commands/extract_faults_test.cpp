// Faults of the machine during extraction: access rights, a full disk, a killed process.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/extract_command.h"
#include "foundations/output_file.h"
#include "support/child_process.h"
#include "support/expectations.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

namespace fs = std::filesystem;
using testing::ChildLimits;
using testing::expectNoTemporaries;
using testing::readFile;
using testing::RecordingInterface;
using testing::TempDir;
using testing::writeFile;

// A group 10 pair stands between the subclass marker and the text value, so the value doesn't
// follow the marker directly. The count sets how much output a run has to write.
std::string drawingOfTexts(int count) {
  std::string drawing = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  for (int i = 0; i < count; ++i)
    drawing += "  0\r\nTEXT\r\n100\r\nAcDbText\r\n 10\r\n1.0\r\n  1\r\nSome text " +
               std::to_string(i) + "\r\n";
  return drawing + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

// Extracts plan.dxf of dir in a child process and returns the failure message ("" on success).
std::string extractInChild(const TempDir& dir, ChildLimits limits) {
  // The lowered rights and the size limit are meant for the child, so the test itself can still
  // write its files and read them back. The returned string is all that reaches the test; ui and
  // outcome exist in the child alone.
  return testing::runInChild(
      [&] {
        RecordingInterface ui;
        CommandOutcome outcome =
            extractSelection(dir.path().string(), {FileEntry{"plan.dxf", true}}, Options{},
                             CodePage::windows1252(), ui);
        return outcome.failed ? ui.messages.at(0).text : std::string();
      },
      limits);
}

// Needs an unprivileged child because root gets past permission bits. The drawing is written
// before the folder loses its write bits, or the setup itself could fail.
TEST(ExtractionFaults, FolderWithoutWriteAccess) {
  if (!testing::canTestAccessRights()) GTEST_SKIP() << "no unprivileged user";
  TempDir dir;
  writeFile(dir.file("plan.dxf"), drawingOfTexts(3));
  fs::permissions(dir.path(),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  std::string message = extractInChild(dir, {.unprivileged = true, .maxFileBytes = std::nullopt});
  EXPECT_NE(message.find(dir.file("plan-trans1.txt")), std::string::npos) << message;
  EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
}

TEST(ExtractionFaults, DrawingWithoutReadAccess) {
  if (!testing::canTestAccessRights()) GTEST_SKIP() << "no unprivileged user";
  TempDir dir;
  writeFile(dir.file("plan.dxf"), drawingOfTexts(3));
  fs::permissions(dir.file("plan.dxf"), fs::perms::none);
  fs::permissions(dir.path(), fs::perms::all);  // writable for anyone: only reading fails
  std::string message = extractInChild(dir, {.unprivileged = true, .maxFileBytes = std::nullopt});
  EXPECT_NE(message.find(dir.file("plan.dxf")), std::string::npos) << message;
  EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
  expectNoTemporaries(dir);
}

TEST(ExtractionFaults, DiskFullLeavesTheEarlierPairIntact) {
  if (!testing::canLimitFileSize()) GTEST_SKIP() << "no file-size limit for a child";
  TempDir dir;
  writeFile(dir.file("plan.dxf"), drawingOfTexts(5000));
  writeFile(dir.file("plan-trans1.txt"), "earlier text file");
  writeFile(dir.file("plan-trans2.txt"), "earlier skeleton");
  // The limit of 65,536 bytes per file plays the part of a full disk. A segment with a four-digit
  // number takes 28 UTF-16 units, or 56 bytes, in the text file, so the 5000 texts need about
  // 278,000 bytes and writing breaks off midway.
  std::string message = extractInChild(dir, {.maxFileBytes = 64 * 1024});
  EXPECT_NE(message.find("File too large"), std::string::npos) << message;
  EXPECT_NE(message.find(dir.file("plan-trans")), std::string::npos) << message;
  EXPECT_EQ(readFile(dir.file("plan-trans1.txt")), "earlier text file");
  EXPECT_EQ(readFile(dir.file("plan-trans2.txt")), "earlier skeleton");
  expectNoTemporaries(dir);
}

// A killed process has no chance to tidy up, so leftovers are allowed here, unlike after a failed
// write. The earlier pair must survive all the same, which means that its files can't be written
// in place.
TEST(ExtractionFaults, KilledRunLeavesTheEarlierPairAndNoLookalikeFiles) {
  TempDir dir;
  // Enough texts to keep the run writing until it is killed, yet below the 999,999 segments that
  // identifiers can number.
  writeFile(dir.file("plan.dxf"), drawingOfTexts(600'000));
  writeFile(dir.file("plan-trans1.txt"), "earlier text file");
  writeFile(dir.file("plan-trans2.txt"), "earlier skeleton");
  ASSERT_TRUE(
      testing::killCliWhileWriting({"extract", "--yes", dir.file("plan.dxf")}, dir.path().string()))
      << "the run ended before it could be killed";
  EXPECT_EQ(readFile(dir.file("plan-trans1.txt")), "earlier text file");
  EXPECT_EQ(readFile(dir.file("plan-trans2.txt")), "earlier skeleton");
  // Whatever is left over is hidden and can be told from a result by its name.
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    bool known = name == "plan.dxf" || name == "plan-trans1.txt" || name == "plan-trans2.txt";
    EXPECT_TRUE(known || (name[0] == '.' && isTemporaryOutputName(name))) << name;
  }
}

}  // namespace
}  // namespace lexdraft
