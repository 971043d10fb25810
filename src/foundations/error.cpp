/*
 * Builds the full message once, at construction, and keeps its parts beside it for separate
 * reading.
 */
#include "foundations/error.h"

#include <cstring>

namespace lexdraft {

// The base class is initialised first, so describe reads file and cause before they are moved
// from.
Error::Error(std::string file, std::uint64_t line, std::string cause)
    : std::runtime_error(describe(file, line, cause)),
      file_(std::move(file)),
      line_(line),
      cause_(std::move(cause)) {}

std::string describe(const std::string& file, std::uint64_t line, const std::string& cause) {
  if (file.empty()) return cause;
  if (line == 0) return file + ": " + cause;
  return file + ", line " + std::to_string(line) + ": " + cause;
}

std::string systemCause(int errorNumber) {
  return std::strerror(errorNumber);
}

}  // namespace lexdraft
