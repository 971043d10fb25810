#include "support/child_process.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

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

}  // namespace lexdraft::testing
