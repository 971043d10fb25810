// Windows has no fork: bodies run in the test process (only the environment is set, and put back
// afterwards), and the program itself is started with CreateProcess.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "foundations/output_file.h"
#include "foundations/platform.h"
#include "support/child_process.h"

namespace lexdraft::testing {
namespace {

std::wstring wide(const std::string& utf8) {
  return platform::fromUtf8(utf8).wstring();
}

// The command line Windows programs split back into these arguments.
std::wstring commandLine(const std::vector<std::string>& arguments) {
  // start passes no separate program name, so Windows takes the program from this first token; the
  // quotes keep a path with spaces together.
  std::wstring line = L"\"" + wide(LEXDRAFT_CLI) + L"\"";
  for (const std::string& argument : arguments) {
    line += L" \"";
    // Counts backslashes not written yet, since what follows decides how many are needed: before a
    // quote, one becomes three (two for itself, one for the quote); before another character, it
    // stays one.
    std::size_t backslashes = 0;
    for (wchar_t c : wide(argument)) {
      if (c == L'\\') {
        ++backslashes;
        continue;
      }
      // Backslashes before a quote are doubled, and the quote escaped.
      line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
      backslashes = 0;
      line += c;
    }
    // These stand before the closing quote and are doubled. An argument ending in one backslash
    // gets two; with one, the quote would count as text and the next argument would run into this
    // one.
    line.append(2 * backslashes, L'\\');
    line += L'"';
  }
  return line;
}

// The child receives only handles marked this way, even though start asks for inheritance.
HANDLE inheritable(HANDLE handle) {
  ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return handle;
}

// ReadFile fails once the last writing end of a pipe is closed, which ends the loop. The handle is
// closed here, so callers must not close it again.
std::string readAll(HANDLE handle) {
  std::string text;
  char buffer[4096];
  DWORD n = 0;
  while (::ReadFile(handle, buffer, sizeof buffer, &n, nullptr) && n > 0) text.append(buffer, n);
  ::CloseHandle(handle);
  return text;
}

// Starts the program with standard input from NUL, output to out and errors to err.
std::optional<PROCESS_INFORMATION> start(const std::vector<std::string>& arguments, HANDLE out,
                                         HANDLE err) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE nul = ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nul;
  // A null handle means that the output is thrown away.
  startup.hStdOutput = out ? inheritable(out) : nul;
  startup.hStdError = err ? inheritable(err) : nul;
  // CreateProcessW may change the command line in place, so it needs a writable string of its own.
  std::wstring line = commandLine(arguments);
  PROCESS_INFORMATION process{};
  bool started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                  nullptr, nullptr, &startup, &process);
  ::CloseHandle(nul);
  if (!started) return std::nullopt;
  ::CloseHandle(process.hThread);
  // The caller now owns hProcess and must close it.
  return process;
}

}  // namespace

bool canTestAccessRights() {
  return false;  // POSIX permission bits mean little to Windows, and there is no "nobody"
}

bool canLimitFileSize() {
  return false;
}

std::string runInChild(const std::function<std::string()>& body, ChildLimits limits) {
  // Either limit would fall on the test process itself, so the body is not run at all.
  if (limits.unprivileged || limits.maxFileBytes) return "child limits need a POSIX system";
  std::vector<std::pair<std::string, std::optional<std::string>>> earlier;
  for (const auto& [name, value] : limits.environment) {
    const char* old = std::getenv(name.c_str());
    // The old value is copied, because the pointer from getenv may not survive the _putenv_s
    // below; nullopt records that the variable was not set.
    earlier.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::_putenv_s(name.c_str(), value.c_str());
  }
  std::string result = body();
  // An empty value makes _putenv_s remove the variable, which restores one that was not set
  // before.
  for (const auto& [name, value] : earlier) ::_putenv_s(name.c_str(), value ? value->c_str() : "");
  return result;
}

CliRun runLexdraftInChild(const std::vector<std::string>& arguments, ChildLimits limits) {
  // The body runs in this process and can fill run directly, so nothing is packed. An empty text
  // means that it ran; any other is the reason it did not.
  CliRun run;
  std::string done = runInChild(
      [&] {
        run = runLexdraft(arguments);
        return std::string();
      },
      std::move(limits));
  return done.empty() ? run : CliRun{-1, "", done};
}

CliRun runCliProgram(const std::vector<std::string>& arguments) {
  // Standard error goes to a file so that neither pipe can fill up while the other is read.
  std::filesystem::path errPath =
      std::filesystem::temp_directory_path() /
      ("lexdraft-stderr-" + std::to_string(::GetCurrentProcessId()) + ".txt");
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE errFile = ::CreateFileW(errPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                 &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
  // Neither end can be inherited at first; start marks the writing end alone, so the child never
  // holds the reading end.
  HANDLE readOut = nullptr, writeOut = nullptr;
  if (errFile == INVALID_HANDLE_VALUE || !::CreatePipe(&readOut, &writeOut, nullptr, 0))
    return CliRun{-1, "", "pipe failed"};
  std::optional<PROCESS_INFORMATION> process = start(arguments, writeOut, errFile);
  ::CloseHandle(writeOut);
  if (!process) {
    ::CloseHandle(readOut);
    ::CloseHandle(errFile);
    return CliRun{-1, "", "cannot start " LEXDRAFT_CLI};
  }
  CliRun run;
  // This process has closed its writing end, so the reading ends when the child's does. Waiting
  // for the process first could hang on a child blocked by a full pipe.
  run.out = readAll(readOut);
  ::WaitForSingleObject(process->hProcess, INFINITE);
  DWORD status = 0;
  ::GetExitCodeProcess(process->hProcess, &status);
  ::CloseHandle(process->hProcess);
  run.status = static_cast<int>(status);
  ::SetFilePointer(errFile, 0, nullptr, FILE_BEGIN);
  // Reading starts at the beginning again after the seek, since the child wrote through the same
  // file position.
  run.err = readAll(errFile);
  std::error_code ignored;
  // Possible only after readAll has closed the file, which was opened without sharing deletion. A
  // failure to remove it is no reason to fail the run.
  std::filesystem::remove(errPath, ignored);
  return run;
}

bool killCliWhileWriting(const std::vector<std::string>& arguments, const std::string& folder) {
  std::optional<PROCESS_INFORMATION> process = start(arguments, nullptr, nullptr);
  if (!process) return false;
  bool writing = false;
  // The limit of 5000 passes, each with a millisecond's sleep, keeps a program that never writes
  // from hanging the test.
  for (int i = 0; i < 5000 && !writing; ++i) {
    for (const auto& entry : std::filesystem::directory_iterator(platform::fromUtf8(folder)))
      writing = writing || isTemporaryOutputName(platform::toUtf8(entry.path().filename()));
    if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  constexpr UINT kKilled = 137;
  // This fails when the process has already exited, so killed tells an interrupted run from a
  // finished one. Termination is not immediate; the wait after it makes sure the process is gone
  // before the caller looks at the folder.
  bool killed = ::TerminateProcess(process->hProcess, kKilled);
  ::WaitForSingleObject(process->hProcess, INFINITE);
  ::CloseHandle(process->hProcess);
  return writing && killed;
}

}  // namespace lexdraft::testing
