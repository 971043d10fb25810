// The command line program: parses options and hands each subcommand to its command.
#pragma once

#include "cli/console_interface.h"

namespace lexdraft {

// Exit statuses of the program.
enum ExitStatus : int {
  kExitDone = 0,
  kExitFailed = 1,   // the command's failure path ran
  kExitUsage = 2,    // the command line was wrong
  kExitPartial = 3,  // completed, but a file was skipped or a segment was missing
};

int runCli(int argc, const char* const* argv, ConsoleStreams streams);

}  // namespace lexdraft
