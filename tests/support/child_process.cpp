/*
 * Runs test code or the command-line program in forked children, so that changed users, limits and
 * variables stay out of the test process. runInChild brings a text back through a pipe, and
 * runLexdraftInChild packs a whole run into that text. runCliProgram and killCliWhileWriting
 * execute the built program instead. Each reaps the child it forked.
 */
#include "support/child_process.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cstdlib>

#include <chrono>
#include <filesystem>
#include <thread>

#include "foundations/output_file.h"

namespace lexdraft::testing {
namespace {

// Does nothing unless root. Groups go first and the user last, because after setuid the process
// may no longer change its groups.
bool becomeNobody() {
  if (::geteuid() != 0) return true;
  const passwd* nobody = ::getpwnam("nobody");
  if (!nobody) return false;
  return ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
         ::setuid(nobody->pw_uid) == 0;
}

}  // namespace

bool canTestAccessRights() {
  return ::geteuid() != 0 || ::getpwnam("nobody") != nullptr;
}

bool canLimitFileSize() {
  return true;
}

std::string runInChild(const std::function<std::string()>& body, ChildLimits limits) {
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string result;
    if (limits.unprivileged && !becomeNobody()) {
      result = "cannot drop privileges";
    } else {
      // Set after the fork, so the parent's environment stays as it was.
      for (const auto& [name, value] : limits.environment) ::setenv(name.c_str(), value.c_str(), 1);
      if (limits.maxFileBytes) {
        ::signal(SIGXFSZ, SIG_IGN);
        // With the soft and hard limits equal, an unprivileged body cannot raise its limit again.
        // The limit applies to files, so the result still passes through the pipe.
        rlimit limit{static_cast<rlim_t>(*limits.maxFileBytes),
                     static_cast<rlim_t>(*limits.maxFileBytes)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      result = body();
    }
    // The child leaves by _exit, which skips exit handlers and does not flush stdio buffers copied
    // from the parent a second time.
    ssize_t ignored = ::write(fds[1], result.data(), result.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(fds[1]);
  // The parent has closed its writing end, without which the loop would never see the end of the
  // data. Reading comes before waitpid because a child with a result larger than the pipe holds
  // would otherwise block for good.
  std::string result;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) result.append(buffer, n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "child crashed";
  return result;
}

CliRun runLexdraftInChild(const std::vector<std::string>& arguments, ChildLimits limits) {
  // status, the size of out, out and err, one after the other.
  std::string packed = runInChild(
      [&] {
        CliRun run = runLexdraft(arguments);
        // Status 1 with out "ab" and err "no" becomes "1\n2\nabno"; the size marks where out ends,
        // so both may hold line breaks.
        return std::to_string(run.status) + "\n" + std::to_string(run.out.size()) + "\n" +
               run.out + run.err;
      },
      std::move(limits));
  CliRun run;
  std::size_t first = packed.find('\n');
  std::size_t second = first == std::string::npos ? first : packed.find('\n', first + 1);
  // Without two line breaks the text is one of runInChild's own messages, such as "child crashed",
  // and goes into err.
  if (second == std::string::npos) return CliRun{-1, "", packed};
  run.status = std::stoi(packed.substr(0, first));
  std::size_t outSize = std::stoul(packed.substr(first + 1, second - first - 1));
  run.out = packed.substr(second + 1, outSize);
  run.err = packed.substr(second + 1 + outSize);
  return run;
}

namespace {

// Reads to the end and closes fd, which the caller must not use afterwards.
std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, n);
  ::close(fd);
  return text;
}

}  // namespace

CliRun runCliProgram(const std::vector<std::string>& arguments) {
  // Standard error goes to a file so that neither pipe can fill up while the other is read.
  char errPath[] = "/tmp/lexdraft-stderr-XXXXXX";
  // mkstemp writes the final name into errPath, which unlink needs later.
  int errFile = ::mkstemp(errPath);
  int out[2];
  if (errFile < 0 || ::pipe(out) != 0) return CliRun{-1, "", "pipe failed"};
  pid_t pid = ::fork();
  if (pid == 0) {
    int devnull = ::open("/dev/null", O_RDONLY);
    ::dup2(devnull, 0);
    ::dup2(out[1], 1);
    ::dup2(errFile, 2);
    ::close(out[0]);
    std::vector<char*> argv{const_cast<char*>("lexdraft")};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(LEXDRAFT_CLI, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  CliRun run;
  run.out = readAll(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A status of 127 can also mean that execv failed in the child.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ::lseek(errFile, 0, SEEK_SET);
  // The child's writes moved the file offset both processes share, hence the seek back to the
  // start.
  run.err = readAll(errFile);
  ::unlink(errPath);
  return run;
}

bool killCliWhileWriting(const std::vector<std::string>& arguments, const std::string& folder) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    std::vector<char*> argv{const_cast<char*>("lexdraft")};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(LEXDRAFT_CLI, argv.data());
    ::_exit(127);
  }
  bool writing = false;
  // Polls up to 5000 times with a millisecond's sleep between, so a program that never writes
  // cannot hang the test.
  for (int i = 0; i < 5000 && !writing; ++i) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      writing = writing || isTemporaryOutputName(entry.path().filename().string());
    if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(pid, SIGKILL);
  // Until this wait the pid stays reserved even if the child has ended, so the kill cannot hit
  // another process.
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A run that finished before the signal arrived exits normally and gives false, even if its
  // temporary file was seen.
  return writing && WIFSIGNALED(status);
}

}  // namespace lexdraft::testing
