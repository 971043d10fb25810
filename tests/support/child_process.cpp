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
      if (limits.maxFileBytes) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{static_cast<rlim_t>(*limits.maxFileBytes),
                     static_cast<rlim_t>(*limits.maxFileBytes)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      result = body();
    }
    ssize_t ignored = ::write(fds[1], result.data(), result.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(fds[1]);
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
  for (int i = 0; i < 5000 && !writing; ++i) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      writing = writing || isTemporaryOutputName(entry.path().filename().string());
    if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return writing && WIFSIGNALED(status);
}

}  // namespace lexdraft::testing
