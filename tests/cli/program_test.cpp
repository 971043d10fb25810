// The lexdraft program itself, started as a user starts it: what scripts see is its exit status.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli.h"
#include "support/child_process.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::CliRun;
using testing::crlfLines;
using testing::TempDir;
using testing::writeFile;

TEST(Program, ExitStatusTellsHowTheRunWent) {
  TempDir dir;
  const std::string plan = dir.file("plan.dxf");
  writeFile(plan, crlfLines({"  9", "$ACADVER", "  1", "AC1015", "  0", "TEXT", "100", "AcDbText",
                             "  1", "Hello", "  0", "EOF"}));
  // This file has a version line the program must refuse, so the extract of it fails although the
  // file can be read.
  const std::string bad = dir.file("bad.dxf");
  writeFile(bad, crlfLines({"  9", "$ACADVER", "  1", "AC2.10"}));
  // The order matters: the first case writes the text pair that the second, with --no, must find
  // and keep. In the last case one good drawing does not make up for the missing one.
  const struct {
    std::vector<std::string> arguments;
    int status;
  } cases[] = {
      {{"extract", plan}, kExitDone},
      {{"extract", "--no", plan}, kExitPartial},  // the pair of the first run is kept
      {{"extract", bad}, kExitFailed},
      {{"extract", "--bogus", plan}, kExitUsage},
      {{"count", plan, dir.file("missing.dxf")}, kExitFailed},
  };
  for (const auto& c : cases) {
    // This starts a child process, so the status compared is the one the operating system hands
    // back, not a return value inside the test.
    CliRun run = testing::runCliProgram(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments.at(0) << " " << c.arguments.at(1) << "\n"
                                    << run.err;
  }
  EXPECT_TRUE(std::filesystem::exists(dir.file("plan-trans1.txt")));

  CliRun version = testing::runCliProgram({"--version"});
  EXPECT_EQ(version.status, kExitDone);
  // The line end comes from a constant because the program's real output is compared byte for
  // byte.
  EXPECT_EQ(version.out, std::string("lexdraft ") + LEXDRAFT_VERSION + testing::kOutputLineEnd);
}

}  // namespace
}  // namespace lexdraft
