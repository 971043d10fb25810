#pragma once

#include <CLI/CLI.hpp>
#include <functional>

#include "cli/cli.h"

namespace lexdraft {

// Registers "lexdraft preview"; the returned runner is called when it was chosen.
std::function<int(ConsoleStreams)> addPreviewCommand(CLI::App& app);

}  // namespace lexdraft
