#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>

#include "cli/cli.h"

namespace lexdraft {

struct PreviewArguments {
  std::string drawing;
  std::string output;  // "": the default beside the drawing
  std::string original;
  std::string codepage;
  bool compareGiven = false;
  bool codepageGiven = false;
  bool json = false;
};

// Registers "lexdraft preview"; the returned runner is called when it was chosen.
std::function<int(ConsoleStreams)> addPreviewCommand(CLI::App& app);

// Draws the preview asked for. Qt's libraries take more memory than all the other commands need,
// so lexdraft does not load them: its definition starts lexdraft-preview, which stands beside it
// and draws in its own process (preview_runners/).
int runPreviewCommand(const PreviewArguments& args, ConsoleStreams streams);

}  // namespace lexdraft
