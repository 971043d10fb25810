/*
 * Carries out the platform calls on Windows with the POSIX-style results that callers test. Paths
 * are UTF-8 on the outside; wide turns them into UTF-16 for the system's wide calls, and narrow
 * turns answers back. C runtime calls leave their cause in errno, while replaceFile and copyFile
 * use Win32 calls and translate the last error through errnoOf, so callers meet one set of error
 * numbers.
 */
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "foundations/platform.h"

namespace lexdraft::platform {
namespace {

std::wstring wide(std::string_view utf8) {
  // The conversion call treats a zero length as an error, so empty text is answered here.
  if (utf8.empty()) return {};
  // This first call only measures. With an explicit length the count includes no terminating zero:
  // "é", two bytes in UTF-8, gives n = 1.
  int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string narrow(std::wstring_view text) {
  if (text.empty()) return {};
  int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
  return out;
}

int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    // A cause without a match above is reported as a general input/output error.
    default:
      return EIO;
  }
}

}  // namespace

std::filesystem::path fromUtf8(std::string_view path) {
  return std::filesystem::path(wide(path));
}

std::string toUtf8(const std::filesystem::path& path) {
  return narrow(path.native());
}

std::FILE* openFile(const std::string& path, const char* mode) {
  std::wstring wideMode = wide(mode);
  // "r" becomes "rb" and "r+" becomes "r+b". In text mode the runtime would turn CR LF into LF and
  // take a Ctrl-Z byte for the end of the file.
  if (wideMode.find(L'b') == std::wstring::npos) wideMode += L'b';
  return ::_wfopen(wide(path).c_str(), wideMode.c_str());
}

bool factsOf(std::FILE* file, OpenFileFacts& facts) {
  struct _stat64 st {};
  if (::_fstat64(::_fileno(file), &st) != 0) return false;
  facts.size = static_cast<std::uint64_t>(st.st_size);
  facts.isFolder = (st.st_mode & _S_IFMT) == _S_IFDIR;
  return true;
}

int createNewFile(const std::string& path) {
  // _O_BINARY keeps the runtime from adding a CR before each LF. _O_EXCL fails with EEXIST when
  // the name is taken, so OutputFile can try another.
  return ::_wopen(wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

long long writeSome(int fd, const char* data, std::size_t size) {
  // _write takes an unsigned int count: large writes go in slices.
  constexpr std::size_t kSlice = 1u << 30;
  // Of 3 GiB the first call takes at most 1 GiB, and the loop in writeAll passes the rest again.
  // The slice also keeps the count within the int that _write returns.
  return ::_write(fd, data, static_cast<unsigned>(size < kSlice ? size : kSlice));
}

int closeFile(int fd) {
  return ::_close(fd);
}

int replaceFile(const std::string& from, const std::string& to) {
  // Without MOVEFILE_COPY_ALLOWED a move to another volume fails, as rename does on POSIX, and
  // comes back as EXDEV.
  if (::MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 0;
  return errnoOf(::GetLastError());
}

int removeFile(const std::string& path) {
  return ::_wunlink(wide(path).c_str()) == 0 ? 0 : errno;
}

int copyFile(const std::string& from, const std::string& to) {
  // Not std::filesystem::copy_file: mingw's libstdc++ takes every pair of files for the same file
  // (Windows reports no inode numbers) and refuses to replace the target.
  if (::CopyFileW(wide(from).c_str(), wide(to).c_str(), FALSE)) return 0;
  return errnoOf(::GetLastError());
}

bool entryExists(const std::string& path) {
  // The entry's own attributes: a link or junction counts even when its target is gone.
  return ::GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool canWriteInto(const std::string& folder) {
  // Windows knows no search right on folders: only W_OK is asked.
  constexpr int kWriteAccess = 2;
  return ::_waccess(wide(folder).c_str(), kWriteAccess) == 0;
}

void* reserveMemory(std::size_t size) {
  // Reserving and committing in one step makes the memory usable at once; the result is null on
  // failure.
  return ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void* reservePopulatedMemory(std::size_t size) { return reserveMemory(size); }

// MEM_RELEASE demands a size of 0 and frees the whole reservation, so the address must be the one
// reserveMemory returned.
void releaseMemory(void* memory, std::size_t) {
  ::VirtualFree(memory, 0, MEM_RELEASE);
}

void preferHugePages(void*, std::size_t) {
  // Large pages on Windows need a privilege translators' accounts do not have.
}

std::vector<std::string> driveLetterRoots() {
  std::vector<std::string> roots;
  const DWORD letters = ::GetLogicalDrives();
  // Bit 0 stands for drive A, so a mask of binary 1100 gives "C:/" and "D:/".
  for (int i = 0; i < 26; ++i)
    if (letters & (DWORD{1} << i)) roots.push_back(std::string(1, static_cast<char>('A' + i)) + ":/");
  return roots;
}

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  int count = 0;
  // A narrow argv is in the ANSI code page, which cannot hold every character, so the wide command
  // line is split instead; argv serves only if that fails.
  wchar_t** wideArgs = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wideArgs) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(narrow(wideArgs[i]));
  ::LocalFree(wideArgs);
  return args;
}

// The code pages belong to the console, not to the process, so they stay set after the program
// ends.
void useUtf8Console() {
  ::SetConsoleOutputCP(CP_UTF8);
  ::SetConsoleCP(CP_UTF8);
}

bool isTerminal(int fd) {
  return ::_isatty(fd) != 0;
}

std::string thousandsSeparator(const char* localeName) {
  std::string name = localeName ? localeName : "";
  std::wstring windowsName;
  if (!name.empty()) {
    // "ru_RU.UTF-8" -> "ru-RU"; "C" and "POSIX" have no grouping of their own.
    if (name == "C" || name == "POSIX") return "";
    // "de_DE@euro" is cut to "de_DE" here and becomes "de-DE" below.
    name = name.substr(0, name.find_first_of(".@"));
    for (char& c : name)
      if (c == '_') c = '-';
    windowsName = wide(name);
    if (!::IsValidLocaleName(windowsName.c_str())) return "";
  }
  wchar_t separator[8] = {};
  // A null or empty localeName leaves windowsName empty and so asks for the user's own locale.
  if (::GetLocaleInfoEx(windowsName.empty() ? LOCALE_NAME_USER_DEFAULT : windowsName.c_str(),
                        LOCALE_STHOUSAND, separator, 8) == 0)
    return "";
  return narrow(separator);
}

}  // namespace lexdraft::platform
