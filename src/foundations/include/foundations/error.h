// Errors that stop a command: they carry the file, the line (0 when none) and the cause.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace lexdraft {

class Error : public std::runtime_error {
 public:
  Error(std::string file, std::uint64_t line, std::string cause);

  const std::string& file() const { return file_; }
  std::uint64_t line() const { return line_; }
  const std::string& cause() const { return cause_; }

 private:
  std::string file_;
  std::uint64_t line_;
  std::string cause_;
};

// "file, line N: cause", or "file: cause" without a line, or the cause alone.
std::string describe(const std::string& file, std::uint64_t line, const std::string& cause);

// The text of errno as a cause, e.g. "No space left on device".
std::string systemCause(int errorNumber);

}  // namespace lexdraft
