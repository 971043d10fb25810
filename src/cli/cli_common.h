// Options every subcommand shares and the mapping of a command's outcome to an exit status.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "cli/cli.h"
#include "commands/code_page_choice.h"
#include "commands/selection.h"

namespace lexdraft {

struct CommonOptions {
  std::string codepage;  // empty: each drawing's own
  bool yes = false;
  bool no = false;
  unsigned jobs = defaultJobs();
};

void addCodePageOption(CLI::App& command, CommonOptions& common);
void addAnswerOptions(CLI::App& command, CommonOptions& common);
void addJobsOption(CLI::App& command, CommonOptions& common);
AnswerMode answerMode(const CommonOptions& common);
// The code page named on the command line (a converter name such as "windows-1251" or a drawing's
// name for it such as "ANSI_1251"), or else each drawing's own with windows-1252 as the default;
// a wrong name is a usage error.
CodePageChoice codePageChoice(const CommonOptions& common);
// Files named on the command line, each a selected entry used as given.
std::vector<FileEntry> entriesFor(const std::vector<std::string>& paths);
int exitStatusFor(const CommandOutcome& outcome);

}  // namespace lexdraft
