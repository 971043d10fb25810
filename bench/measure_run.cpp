// Runs one command and reports its time and peak resident memory, for bench/run.sh:
//
//   measure_run [--stdout FILE] [--ok-status N]... -- COMMAND [ARG...]
//
// Prints "WALL_SECONDS USER_SECONDS SYSTEM_SECONDS PEAK_RSS_KB EXIT_STATUS" on one line. The
// command's standard output goes to FILE (or /dev/null), its standard error to ours. Exits 1 when
// the command fails with a status other than 0 and those allowed.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
  const char* outPath = "/dev/null";
  std::vector<int> okStatus{0};
  int i = 1;
  for (; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "--stdout" && i + 1 < argc) {
      outPath = argv[++i];
    } else if (arg == "--ok-status" && i + 1 < argc) {
      okStatus.push_back(std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "measure_run: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (i >= argc) {
    std::fprintf(stderr, "usage: measure_run [--stdout FILE] [--ok-status N]... -- COMMAND...\n");
    return 2;
  }
  int out = ::open(outPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    std::perror(outPath);
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid < 0) {
    std::perror("fork");
    return 2;
  }
  if (pid == 0) {
    ::dup2(out, STDOUT_FILENO);
    ::execvp(argv[i], argv + i);
    std::perror(argv[i]);
    _exit(127);
  }
  ::close(out);
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) < 0) {
    std::perror("wait4");
    return 2;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  auto cpu = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  std::printf("%.4f %.4f %.4f %ld %d\n", seconds, cpu(usage.ru_utime), cpu(usage.ru_stime),
              usage.ru_maxrss, code);
  for (int ok : okStatus)
    if (code == ok) return 0;
  return 1;
}
