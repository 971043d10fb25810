/*
 * Feeds log text and progress reports to a ConsoleInterface and checks what reaches its two
 * streams. Console stands in for the terminal with string streams and two switches: whether the
 * session is interactive and whether the output is a screen. Log text must stay intact whatever
 * the progress bar does.
 */
#include "cli/console_interface.h"

#include <gtest/gtest.h>

#include <sstream>

namespace lexdraft {
namespace {

constexpr std::uint64_t kLongDrawing = 100u << 20;

struct Console {
  std::ostringstream out, err;
  std::istringstream in;
  // Declared after the streams because members are built in this order and its constructor takes
  // them.
  ConsoleInterface ui;
  Console(bool interactive, bool outIsTerminal)
      : ui(ConsoleStreams{out, err, in, interactive, outIsTerminal}, AnswerMode::Ask) {}
};

TEST(ConsoleInterface, ProgressBarNeverDuplicatesARedirectedLog) {
  Console console(true, false);
  console.ui.appendLog("plan.dxf\r\n");
  for (int i = 1; i <= 3; ++i) {
    console.ui.appendLog(".");
    // The third report stands at three quarters, hence the 75% looked for below.
    console.ui.reportProgress(i * (kLongDrawing / 4), kLongDrawing);
  }
  console.ui.reportProgress(kLongDrawing, kLongDrawing);
  console.ui.appendLog("The target files were successfully created.\r\n");
  EXPECT_EQ(console.out.str(), "plan.dxf\n...The target files were successfully created.\n");
  EXPECT_NE(console.err.str().find("] 75%"), std::string::npos) << console.err.str();
}

TEST(ConsoleInterface, ProgressBarOnTheLogsScreenRedrawsTheUnfinishedLine) {
  Console console(true, true);
  console.ui.appendLog("..");
  console.ui.reportProgress(kLongDrawing / 2, kLongDrawing);
  console.ui.appendLog(".");
  EXPECT_EQ(console.out.str(), ".....");  // ".." drawn again where the bar stood, then "."
}

TEST(ConsoleInterface, NoBarForShortDrawingsOrWithoutTerminal) {
  for (bool interactive : {false, true}) {
    Console console(interactive, true);
    // Both cases report half done, so the size or the missing terminal must suppress the bar.
    console.ui.reportProgress(interactive ? 1 : kLongDrawing / 2, interactive ? 2 : kLongDrawing);
    EXPECT_EQ(console.err.str(), "");
  }
}

}  // namespace
}  // namespace lexdraft
