// Options every subcommand shares and the mapping of a command's outcome to an exit status.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "cli/cli.h"
#include "commands/selection.h"
#include "foundations/code_page.h"

namespace lexdraft {

struct CommonOptions {
  std::string codepage = "windows-1252";
  bool yes = false;
  bool no = false;
};

void addCodePageOption(CLI::App& command, CommonOptions& common);
void addAnswerOptions(CLI::App& command, CommonOptions& common);
AnswerMode answerMode(const CommonOptions& common);
// Opens the code page named on the command line; a wrong name is a usage error.
CodePage openCodePage(const CommonOptions& common);
// Files named on the command line, each a selected entry used as given.
std::vector<FileEntry> entriesFor(const std::vector<std::string>& paths);
int exitStatusFor(const CommandOutcome& outcome);

}  // namespace lexdraft
