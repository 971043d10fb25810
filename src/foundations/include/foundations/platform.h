// The few calls that differ between POSIX systems and Windows, behind one interface; the build
// picks platform/posix.cpp or platform/windows.cpp. Paths are UTF-8 on every system: on Windows
// they go to the wide-character calls, so any name opens whatever the system's code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lexdraft::platform {

// The characters that end a folder name in a path, and the one the system's own programs show
// (what the paths Lexdraft makes use).
#ifdef _WIN32
inline constexpr std::string_view kPathSeparators = "/\\";
inline constexpr char kNativeSeparator = '\\';
#else
inline constexpr std::string_view kPathSeparators = "/";
inline constexpr char kNativeSeparator = '/';
#endif

// The UTF-8 path as the system's path type.
std::filesystem::path fromUtf8(std::string_view path);
// A path of the system as UTF-8.
std::string toUtf8(const std::filesystem::path& path);

// std::fopen for a UTF-8 path; files are always opened in binary mode ("b" is added on Windows).
std::FILE* openFile(const std::string& path, const char* mode);

// The size of an open file, and whether it is a folder; false when the system cannot tell.
struct OpenFileFacts {
  std::uint64_t size = 0;
  bool isFolder = false;
};
bool factsOf(std::FILE* file, OpenFileFacts& facts);

// Creates a new file for writing, not inherited by child programs, in binary mode; the descriptor,
// or -1 with errno set (EEXIST when the name is taken).
int createNewFile(const std::string& path);
// Writes some of the bytes: how many, or -1 with errno set.
long long writeSome(int fd, const char* data, std::size_t size);
// 0, or -1 with errno set.
int closeFile(int fd);
// Renames from over to, replacing an existing file in one step; 0 or the errno of the failure.
int replaceFile(const std::string& from, const std::string& to);
// 0 or the errno of the failure.
int removeFile(const std::string& path);
// Copies the file, replacing what is at to; 0 or the errno of the failure.
int copyFile(const std::string& from, const std::string& to);
// True when an entry of that name exists; a link counts even when it leads nowhere.
bool entryExists(const std::string& path);

// True when new files can be made in the folder.
bool canWriteInto(const std::string& folder);

// Zeroed memory straight from the system, aligned to 2 MB where it asks for huge pages;
// nullptr when there is none. release() takes what reserve() returned and its size.
void* reserveMemory(std::size_t size);
// The same with every page mapped at once where the system can: one call instead of a fault per
// page.
void* reservePopulatedMemory(std::size_t size);
void releaseMemory(void* memory, std::size_t size);
// Asks the system (a wish only) to back the range with huge pages.
void preferHugePages(void* start, std::size_t size);

// The roots of the drive letters in use, "C:/" and on (Windows); none elsewhere, where file
// systems are mounted under "/".
std::vector<std::string> driveLetterRoots();

// The program's arguments in UTF-8; on Windows read from the wide command line, so that names
// outside the system's code page arrive whole.
std::vector<std::string> commandLineArguments(int argc, char** argv);
// Lets the console show UTF-8 output (Windows); nothing elsewhere.
void useUtf8Console();

// True when the descriptor is a terminal or console.
bool isTerminal(int fd);

// The digit grouping separator of the locale of that name ("" = the user's own); "" when the
// locale is unknown or has none.
std::string thousandsSeparator(const char* localeName);

}  // namespace lexdraft::platform
