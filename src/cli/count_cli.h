#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>

#include "cli/cli.h"

namespace lexdraft {

// Registers "lexdraft count"; the returned runner is called when it was chosen.
std::function<int(ConsoleStreams)> addCountCommand(CLI::App& app);

// The digit-grouping character of a locale's numbers (LC_NUMERIC; "" is the user's locale from
// the environment), "," when the locale has none.
std::string digitGroupingSeparator(const char* localeName = "");

}  // namespace lexdraft
