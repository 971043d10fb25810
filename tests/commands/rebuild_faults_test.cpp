// Faults of the machine during re-construction: access rights, a full disk, a killed process, and
// two runs over the same folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/extract_command.h"
#include "commands/rebuild_command.h"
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

// FolderWithoutWriteAccess compares just this opening of the message; the path and the system's
// own cause follow it and are searched for separately.
const std::string kFailureText =
    "The target file is already open by another application. Please close it and try again.";

// A translation file pair plan-trans1.txt / plan-trans2.txt in dir, made by extraction.
void makePair(const TempDir& dir, int texts) {
  std::string drawing = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  for (int i = 0; i < texts; ++i)
    drawing += "  0\r\nMTEXT\r\n100\r\nAcDbEntity\r\n100\r\nAcDbMText\r\n  1\r\n{\\fArial;Note " +
               std::to_string(i) + "}\\PSecond line\r\n";
  writeFile(dir.file("plan.dxf"), drawing + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
  RecordingInterface ui;
  // A failed ASSERT returns from this helper alone. The calling test still runs on, so later
  // failures there can have their cause here.
  ASSERT_FALSE(extractSelection(dir.path().string(), {FileEntry{"plan.dxf", true}}, Options{},
                                CodePage::windows1252(), ui)
                   .failed);
}

// Runs the rebuild in a child process so that the lowered rights or the size limit bind the child
// and not the test program. Returns the first message shown when the run failed, and an empty
// string when it did not.
std::string rebuildInChild(const TempDir& dir, ChildLimits limits) {
  return testing::runInChild(
      [&] {
        RecordingInterface ui;
        CommandOutcome outcome =
            reconstructSelection(dir.path().string(), {FileEntry{"plan-trans1.txt", true}},
                                 Options{}, CodePage::windows1252(), ui);
        return outcome.failed ? ui.messages.at(0).text : std::string();
      },
      limits);
}

TEST(RebuildFaults, FolderWithoutWriteAccess) {
  if (!testing::canTestAccessRights()) GTEST_SKIP() << "no unprivileged user";
  TempDir dir;
  makePair(dir, 3);
  // Creating a file takes write permission on its folder, so taking that away from owner, group
  // and others blocks new files, while the permissions of the pair itself stay as they were.
  fs::permissions(dir.path(),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  std::string message = rebuildInChild(dir, {.unprivileged = true, .maxFileBytes = std::nullopt});
  EXPECT_EQ(message.substr(0, kFailureText.size()), kFailureText);
  // The name stops at the dot because the run writes both plan-trans.dxf and plan-trans.bak, and
  // either may be the one named.
  EXPECT_NE(message.find(dir.file("plan-trans.")), std::string::npos) << message;
  EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
}

TEST(RebuildFaults, TextFileWithoutReadAccess) {
  if (!testing::canTestAccessRights()) GTEST_SKIP() << "no unprivileged user";
  TempDir dir;
  makePair(dir, 3);
  fs::permissions(dir.file("plan-trans1.txt"), fs::perms::none);
  // The folder is opened to everybody so that the unreadable text file is the one obstacle. With a
  // writable folder the checks below that no drawing and no temporary file appear also mean
  // something.
  fs::permissions(dir.path(), fs::perms::all);
  std::string message = rebuildInChild(dir, {.unprivileged = true, .maxFileBytes = std::nullopt});
  EXPECT_NE(message.find(dir.file("plan-trans1.txt")), std::string::npos) << message;
  EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
  EXPECT_FALSE(fs::exists(dir.file("plan-trans.dxf")));
  expectNoTemporaries(dir);
}

TEST(RebuildFaults, DiskFullLeavesTheEarlierDrawingIntact) {
  if (!testing::canLimitFileSize()) GTEST_SKIP() << "no file-size limit for a child";
  TempDir dir;
  // An entity from makePair takes at least 81 bytes, so 4000 of them make over 320,000 bytes, far
  // above the 65,536 bytes a file may reach in the child.
  makePair(dir, 4000);
  writeFile(dir.file("plan-trans.dxf"), "earlier drawing");
  writeFile(dir.file("plan-trans.bak"), "earlier intermediate");
  // The size limit makes a write fail partway, as a full disk would, which is why the expected
  // cause is "File too large".
  std::string message = rebuildInChild(dir, {.maxFileBytes = 64 * 1024});
  EXPECT_NE(message.find("File too large"), std::string::npos) << message;
  EXPECT_EQ(readFile(dir.file("plan-trans.dxf")), "earlier drawing");
  expectNoTemporaries(dir);
}

TEST(RebuildFaults, KilledRunLeavesTheEarlierDrawingIntact) {
  TempDir dir;
  // At 81 bytes or more per entity this drawing exceeds 32 million bytes, which keeps the run
  // writing long enough to be killed.
  makePair(dir, 400'000);
  writeFile(dir.file("plan-trans.dxf"), "earlier drawing");
  ASSERT_TRUE(testing::killCliWhileWriting({"rebuild", "--yes", dir.file("plan-trans1.txt")},
                                           dir.path().string()))
      << "the run ended before it could be killed";
  EXPECT_EQ(readFile(dir.file("plan-trans.dxf")), "earlier drawing");
  // A killed process cannot clean up, so a temporary file may remain and expectNoTemporaries would
  // be too strict. A leftover has to start with a dot and be recognised by isTemporaryOutputName.
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    bool result = name.ends_with(".dxf") || name.ends_with(".txt") || name.ends_with(".bak");
    EXPECT_TRUE(result || (name[0] == '.' && isTemporaryOutputName(name))) << name;
  }
}

TEST(RebuildFaults, TwoRunsOneAfterTheOtherGiveTheSameDrawing) {
  TempDir dir;
  makePair(dir, 30);
  RecordingInterface first, second;
  reconstructSelection(dir.path().string(), {FileEntry{"plan-trans1.txt", true}}, Options{},
                       CodePage::windows1252(), first);
  std::string drawing = readFile(dir.file("plan-trans.dxf"));
  // The first run created the target, so the second one asks before replacing it. The answer must
  // be in place before the run starts.
  second.answers = {Answer::Yes};
  CommandOutcome again =
      reconstructSelection(dir.path().string(), {FileEntry{"plan-trans1.txt", true}}, Options{},
                           CodePage::windows1252(), second);
  EXPECT_EQ(second.questions.size(), 1u);
  EXPECT_EQ(again.completed, 1u);
  EXPECT_EQ(readFile(dir.file("plan-trans.dxf")), drawing);
  expectNoTemporaries(dir);
}

}  // namespace
}  // namespace lexdraft
