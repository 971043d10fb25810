#include <unistd.h>

#include <iostream>

#include "cli/cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  bool interactive = ::isatty(STDIN_FILENO) && ::isatty(STDERR_FILENO);
  bool outIsTerminal = ::isatty(STDOUT_FILENO);
  return lexdraft::runCli(argc, argv, {std::cout, std::cerr, std::cin, interactive, outIsTerminal});
}
