// What the file browsers list: the files of a folder that match a wildcard pattern, the rows of a
// folder list, and the drives (mounted file systems and the home folder).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lexdraft {

// A pattern holds "*" (any run of characters) and "?" (one character) and matches without regard
// to case; several patterns may be given separated by ";". An empty pattern matches every name.
bool matchesPattern(std::string_view name, std::string_view pattern);

// The names of the visible regular files of folder that match the pattern, ordered without regard
// to case. Throws lexdraft::Error naming the folder when it cannot be read.
std::vector<std::string> listMatchingFiles(const std::string& folder, std::string_view pattern);

// A folder path as the folder lists report it: absolute, with "/" between folders, without "."
// or ".." and without a trailing "/" except at the root ("/", or "C:/" on Windows).
std::string normalFolderPath(const std::string& path);

// The root a folder path starts from: "C:/" for a path on a drive letter, otherwise "/".
std::string rootOf(std::string_view folder);

// True when the folder exists and its entries can be read.
bool canShowFolder(const std::string& folder);

// One row of a folder list: the root, each folder down to the current one (open), then the
// current folder's visible subfolders.
struct FolderRow {
  std::string name;
  std::string path;
  int depth = 0;
  bool open = false;  // an ancestor or the current folder
  bool current = false;
};

// The rows for a normal folder path. Throws lexdraft::Error naming the folder when it cannot be
// read.
std::vector<FolderRow> folderRows(const std::string& folder);

// A drive of the drive list.
struct Drive {
  std::string path;
  std::string label;
};

// The drives to offer: the root, every mounted file system that holds files (pseudo file systems
// such as proc, sysfs or cgroup left out) and the home folder. mountTable is the text of
// /proc/self/mounts.
std::vector<Drive> drivesFromMountTable(std::string_view mountTable, const std::string& homeFolder);

// The drives of a system with drive letters: each root ("C:/") under its letter ("C:"), and the
// home folder second.
std::vector<Drive> drivesFromLetters(const std::vector<std::string>& roots,
                                     const std::string& homeFolder);

// The drives of this machine.
std::vector<Drive> mountedDrives(const std::string& homeFolder);

// The index of the drive that holds folder: the one with the longest path that contains it.
// Returns the first drive when none does, -1 when there are none.
int driveOf(const std::string& folder, const std::vector<Drive>& drives);

}  // namespace lexdraft
