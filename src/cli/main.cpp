/*
 * Prepares the console, the streams and the arguments for runCli, whose result becomes the exit
 * status of the process.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "foundations/platform.h"

int main(int argc, char** argv) {
  namespace platform = lexdraft::platform;
  // This has to come before the first input or output on the standard streams.
  std::ios::sync_with_stdio(false);
  platform::useUtf8Console();
  // Questions go to standard error and their answers come from standard input, so both must be
  // terminals.
  bool interactive = platform::isTerminal(0) && platform::isTerminal(2);
  bool outIsTerminal = platform::isTerminal(1);
  std::vector<std::string> args = platform::commandLineArguments(argc, argv);
  std::vector<const char*> pointers;
  // The pointers refer into args, which must not change until runCli returns.
  for (const std::string& arg : args) pointers.push_back(arg.c_str());
  pointers.push_back(nullptr);
  return lexdraft::runCli(static_cast<int>(args.size()), pointers.data(),
                          {std::cout, std::cerr, std::cin, interactive, outIsTerminal});
}
