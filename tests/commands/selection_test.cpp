// The one selection runner of the three commands: what happens after an entry fails.
#include "commands/selection.h"

#include <gtest/gtest.h>

#include "foundations/error.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::RecordingInterface;

// The first text opens the log and the third stands above the cause in the message for an Error.
// The tests pass at least one entry, and "Choose one." shows up in none of their expected texts.
constexpr SelectionRun kRun{"Heading:\r\n", "Choose one.", "Something failed."};

// Filled by reference, so log, messages and counts can be checked after a run that failed.
struct Ran {
  CommandOutcome outcome;
  RecordingInterface ui;
};

// Entries named "fail..." throw an Error, "refuse..." a Refusal; the others log their name.
void runOver(const std::vector<std::string>& names, AfterFailure afterFailure, Ran& ran) {
  std::vector<FileEntry> entries;
  for (const std::string& name : names) entries.push_back(FileEntry{name, true});
  SelectionSteps steps;
  // The path is logged before a throw, so failing entries appear in the log too; completed counts
  // just the entries that get past both throws.
  steps.eachEntry = [&](const std::string& path) {
    ran.ui.appendLog(path + "\r\n");
    if (path.starts_with("fail")) throw Error(path, 3, "cannot be read");
    if (path.starts_with("refuse")) throw Refusal(path, 0, "is the wrong kind of file");
    ++ran.outcome.completed;
  };
  steps.afterFailure = [&](const std::string&) { ran.ui.appendLog("not done\r\n"); };
  steps.afterEntries = [&] { ran.ui.appendLog("end\r\n"); };
  runSelection(kRun, "", entries, steps, ran.ui, ran.outcome, afterFailure);
}

TEST(Selection, GoOnHandlesEveryEntryAndListsEachFailure) {
  Ran ran;
  runOver({"a", "fail-b", "refuse-c", "d"}, AfterFailure::GoOn, ran);
  EXPECT_EQ(ran.ui.log,
            "Heading:\r\na\r\nfail-b\r\nnot done\r\nrefuse-c\r\nnot done\r\nd\r\nend\r\n");
  // Entries a and d complete, one of them after both failures.
  EXPECT_EQ(ran.outcome.completed, 2u);
  EXPECT_TRUE(ran.outcome.failed);
  ASSERT_EQ(ran.outcome.failures.size(), 2u);
  EXPECT_EQ(ran.outcome.failures[0].path, "fail-b");
  EXPECT_EQ(ran.outcome.failures[0].cause, "fail-b, line 3: cannot be read");
  EXPECT_EQ(ran.outcome.failures[1].path, "refuse-c");
  // With several failures the overall cause stays that of the first, although both are listed.
  EXPECT_EQ(ran.outcome.failureCause, "fail-b, line 3: cannot be read");
  ASSERT_EQ(ran.ui.messages.size(), 2u);
  EXPECT_EQ(ran.ui.messages[0].text, "Something failed.\r\nfail-b, line 3: cannot be read");
  EXPECT_EQ(ran.ui.messages[1].text, "refuse-c: is the wrong kind of file");  // as it is
  EXPECT_TRUE(ran.ui.closeButtonVisible);
}

TEST(Selection, StopRunEndsAtTheFirstFailure) {
  // An Error and a Refusal must stop the run alike; they differ in the message alone.
  for (const char* failing : {"fail-b", "refuse-b"}) {
    Ran ran;
    runOver({"a", failing, "c"}, AfterFailure::StopRun, ran);
    // The log ends with the failing path: c is not reached, and neither the "not done" step nor
    // the "end" step runs.
    EXPECT_EQ(ran.ui.log, "Heading:\r\na\r\n" + std::string(failing) + "\r\n") << failing;
    EXPECT_EQ(ran.outcome.completed, 1u);
    ASSERT_EQ(ran.outcome.failures.size(), 1u);
    EXPECT_EQ(ran.outcome.failures[0].path, failing);
    ASSERT_EQ(ran.ui.messages.size(), 1u);
    EXPECT_EQ(ran.ui.messages[0].text.starts_with("Something failed.\r\n"),
              failing[0] == 'f')  // a refusal's message stands alone
        << ran.ui.messages[0].text;
    EXPECT_FALSE(ran.ui.statusVisible);
    EXPECT_FALSE(ran.ui.closeButtonVisible);
  }
}

}  // namespace
}  // namespace lexdraft
