/*
 * Carries out the platform calls on POSIX systems, mostly as thin wrappers over one system call.
 * Paths pass through as bytes, with no conversion. replaceFile, removeFile and copyFile return 0
 * or an error number, while createNewFile, writeSome and closeFile return a negative value on
 * failure and leave the cause in errno.
 */
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "foundations/platform.h"

namespace lexdraft::platform {

std::filesystem::path fromUtf8(std::string_view path) {
  return std::filesystem::path(path);
}

std::string toUtf8(const std::filesystem::path& path) {
  return path.string();
}

std::FILE* openFile(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

bool factsOf(std::FILE* file, OpenFileFacts& facts) {
  struct stat st {};
  // Asks the open stream, not the path, so the facts stay those of the opened file even if the
  // path is replaced meanwhile.
  if (::fstat(::fileno(file), &st) != 0) return false;
  facts.size = static_cast<std::uint64_t>(st.st_size);
  facts.isFolder = S_ISDIR(st.st_mode);
  return true;
}

int createNewFile(const std::string& path) {
  // O_EXCL fails with EEXIST when the name is taken, which OutputFile answers with a new name.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

long long writeSome(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, size);
}

int closeFile(int fd) {
  return ::close(fd);
}

int replaceFile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int removeFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int copyFile(const std::string& from, const std::string& to) {
  std::error_code error;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
  return error ? error.value() : 0;
}

bool entryExists(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a link whose target is gone still counts.
  return ::lstat(path.c_str(), &st) == 0;
}

bool canWriteInto(const std::string& folder) {
  // Creating an entry in a folder needs both the write and the search right.
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

void* reserveMemory(std::size_t size) {
  void* memory =
      ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // mmap reports failure as MAP_FAILED, which is not null, so it is translated for callers.
  return memory == MAP_FAILED ? nullptr : memory;
}

void* reservePopulatedMemory(std::size_t size) {
  int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#ifdef MAP_POPULATE
  // Brings the pages in now instead of at the first touch of each.
  flags |= MAP_POPULATE;
#endif
  void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, flags, -1, 0);
  return memory == MAP_FAILED ? nullptr : memory;
}

void releaseMemory(void* memory, std::size_t size) {
  ::munmap(memory, size);
}

void preferHugePages([[maybe_unused]] void* start, [[maybe_unused]] std::size_t size) {
#ifdef MADV_HUGEPAGE
  ::madvise(start, size, MADV_HUGEPAGE);
#endif
}

std::vector<std::string> driveLetterRoots() { return {}; }

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void useUtf8Console() {}

bool isTerminal(int fd) {
  return ::isatty(fd) != 0;
}

std::string thousandsSeparator(const char* localeName) {
  locale_t locale = ::newlocale(LC_NUMERIC_MASK, localeName, static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return "";
  // Copied before freelocale, because the text belongs to the locale.
  std::string separator = ::nl_langinfo_l(THOUSEP, locale);
  ::freelocale(locale);
  return separator;
}

}  // namespace lexdraft::platform
