// Running part of a test in a child process: as an unprivileged user (so that access rights
// apply even when the tests run as root), with a file-size limit (a disk that fills up) or with
// environment variables of its own; nothing of it reaches the test process.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace lexdraft::testing {

struct ChildLimits {
  bool unprivileged = false;         // run as "nobody" when started as root
  std::optional<long> maxFileBytes;  // RLIMIT_FSIZE; SIGXFSZ is ignored so writes fail
  std::vector<std::pair<std::string, std::string>> environment;  // set in the child only
};

// Runs body in a forked child and returns the text it returned; "child crashed" when the child
// ended abnormally.
std::string runInChild(const std::function<std::string()>& body, ChildLimits limits);

// runLexdraft in a forked child; status -1 and the reason in err when the child crashed.
CliRun runLexdraftInChild(const std::vector<std::string>& arguments, ChildLimits limits);

// Runs the command-line program itself with the arguments, standard input from /dev/null, and
// returns its exit status (-1 when a signal ended it) with what it printed.
CliRun runCliProgram(const std::vector<std::string>& arguments);

// Starts the command-line program with the arguments and kills it (SIGKILL) as soon as one of its
// temporary output files appears in folder. Returns false when the run ended before that.
bool killCliWhileWriting(const std::vector<std::string>& arguments, const std::string& folder);

// True when access rights can be tested (not root, or root that can become nobody).
bool canTestAccessRights();
// True when a child can be given a file-size limit (a full disk); not on Windows.
bool canLimitFileSize();

}  // namespace lexdraft::testing
