// The command line program: parses options and hands each subcommand to its command.
#pragma once

#include "cli/console_interface.h"

namespace lexdraft {

// Exit statuses of the program.
enum ExitStatus : int {
  kExitDone = 0,
  kExitFailed = 1,  // a file failed (the others were still handled)
  kExitUsage = 2,   // the command line was wrong
  // completed, but a file was skipped, a segment missing, joined or standing twice, or a drawing
  // cut short
  kExitPartial = 3,
};

int runCli(int argc, const char* const* argv, ConsoleStreams streams);

}  // namespace lexdraft
