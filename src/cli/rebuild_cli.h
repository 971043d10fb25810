#pragma once

#include <CLI/CLI.hpp>
#include <functional>

#include "cli/cli.h"

namespace lexdraft {

// Registers "lexdraft rebuild"; the returned runner is called when it was chosen.
std::function<int(ConsoleStreams)> addRebuildCommand(CLI::App& app);

}  // namespace lexdraft
