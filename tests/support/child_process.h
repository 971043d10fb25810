// Running part of a test in a child process: as an unprivileged user (so that access rights
// apply even when the tests run as root) or with a file-size limit (a disk that fills up).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lexdraft::testing {

struct ChildLimits {
  bool unprivileged = false;         // run as "nobody" when started as root
  std::optional<long> maxFileBytes;  // RLIMIT_FSIZE; SIGXFSZ is ignored so writes fail
};

// Runs body in a forked child and returns the text it returned; "child crashed" when the child
// ended abnormally.
std::string runInChild(const std::function<std::string()>& body, ChildLimits limits);

// Starts the command-line program with the arguments and kills it (SIGKILL) as soon as one of its
// temporary output files appears in folder. Returns false when the run ended before that.
bool killCliWhileWriting(const std::vector<std::string>& arguments, const std::string& folder);

// True when access rights can be tested (not root, or root that can become nobody).
bool canTestAccessRights();

}  // namespace lexdraft::testing
