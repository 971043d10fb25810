/*
 * Supplies the file browsers with matching files, folder rows and drives. Listings read a folder
 * through entriesOf, which skips hidden names and sorts by folded name, and wildcard matching
 * folds case in the same way. Folder paths are expected in the form normalFolderPath returns,
 * because folderRows, driveOf and the home folder test compare them as text. Drives come from
 * drive letters where the platform has them, otherwise from the mount table, and both routes end
 * in withHomeFolder.
 */
#include "shell/file_lists.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "foundations/error.h"
#include "foundations/file_system.h"
#include "foundations/platform.h"

namespace lexdraft {
namespace {

// Case-folded code points, so that "*.DXF" finds "plan.dxf" and "ÄRGER.dxf" finds "ärger.DXF".
std::u32string folded(std::string_view text) {
  // Full case folding can change the length: "ß" becomes "ss", so "straße" matches "STRASSE", and
  // "?" stands for one folded code point rather than one typed character.
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  unicode.foldCase();
  std::u32string out;
  // Steps by code point, so a surrogate pair becomes a single element.
  for (int32_t i = 0; i < unicode.length(); i = unicode.moveIndex32(i, 1))
    out.push_back(static_cast<char32_t>(unicode.char32At(i)));
  return out;
}

// Wildcard matching with backtracking to the last "*": linear for the patterns people type.
bool matchesOne(const std::u32string& name, const std::u32string& pattern) {
  // On a mismatch the last "*" takes one more character and matching resumes after it. For "aab"
  // against "*ab", the first "a" matches, the second fails against "b", the star then takes the
  // first "a", and "ab" matches from position 1.
  std::size_t n = 0, p = 0, starP = std::u32string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      starP = p++;
      starN = n;
    } else if (starP != std::u32string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  // Pattern left over after the name means a mismatch, except for trailing stars, which may stand
  // for nothing.
  return p == pattern.size();
}

// Lets unique_ptr close the folder on every way out, including an exception while entries are
// being collected.
struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

std::unique_ptr<DIR, DirCloser> openFolder(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) throw Error(folder, 0, systemCause(errno));
  return std::unique_ptr<DIR, DirCloser>(dir);
}

std::string childPath(const std::string& folder, std::string_view name) {
  std::string path = folder;
  // A root such as "/" or "C:/" already ends in a slash and gets no second one.
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

enum class Kind { File, Folder, Other };

Kind kindOf(const std::string& folder, const dirent& entry) {
  struct stat st {};
  std::string path = childPath(folder, entry.d_name);
  // stat follows links, so a link to a folder counts as a folder and a link to a file as a file.
  if (::stat(path.c_str(), &st) != 0) return Kind::Other;  // e.g. a dangling link
  if (S_ISREG(st.st_mode)) return Kind::File;
  if (S_ISDIR(st.st_mode)) return Kind::Folder;
  return Kind::Other;
}

// Visible entries of one kind, ordered without regard to case (then by bytes, for a stable order).
std::vector<std::string> entriesOf(const std::string& folder, Kind wanted) {
  auto dir = openFolder(folder);
  std::vector<std::pair<std::u32string, std::string>> found;
  while (dirent* entry = ::readdir(dir.get())) {
    // Copied at once, because the next readdir may overwrite the entry.
    std::string name = entry->d_name;
    if (name.empty() || name.front() == '.') continue;  // hidden, "." and ".."
    // The folded name comes first in the pair and so decides the order; the original bytes only
    // break ties.
    if (kindOf(folder, *entry) == wanted) found.emplace_back(folded(name), name);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  names.reserve(found.size());
  for (auto& [key, name] : found) names.push_back(std::move(name));
  return names;
}

// Mount points are written with octal escapes for space, tab, newline and backslash.
std::string unescapeMountPoint(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a backslash with three octal digits after it is decoded: "\040" gives 0 * 64 + 4 * 8 +
    // 0 = 32, a space. Other backslashes are copied as they are.
    if (text[i] == '\\' && i + 3 < text.size() &&
        std::all_of(text.begin() + i + 1, text.begin() + i + 4,
                    [](char c) { return c >= '0' && c <= '7'; })) {
      out += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                               (text[i + 3] - '0'));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool isPseudoFileSystem(std::string_view type) {
  static const std::set<std::string_view> kPseudo = {"proc",        "sysfs",
                                                     "devtmpfs",    "devpts",
                                                     "tmpfs",       "securityfs",
                                                     "cgroup",      "cgroup2",
                                                     "pstore",      "bpf",
                                                     "autofs",      "mqueue",
                                                     "hugetlbfs",   "debugfs",
                                                     "tracefs",     "configfs",
                                                     "fusectl",     "binfmt_misc",
                                                     "efivarfs",    "nsfs",
                                                     "rpc_pipefs",  "selinuxfs",
                                                     "ramfs",       "squashfs",
                                                     "nfsd",        "fuse.gvfsd-fuse",
                                                     "fuse.portal", "fuse.lxcfs",
                                                     "overlay"};
  return kPseudo.count(type) > 0;
}

// Mount points under these folders belong to the system (or are single bind-mounted files).
bool isSystemPlace(std::string_view path) {
  for (std::string_view prefix : {"/proc", "/sys", "/dev", "/run", "/etc", "/snap", "/boot/efi",
                                  "/var/lib", "/tmp/.X11-unix"}) {
    // The character after the prefix must be a slash, so "/dev/shm" is a system place but "/devel"
    // is not.
    if (path == prefix || (path.substr(0, prefix.size()) == prefix && path.size() > prefix.size() &&
                           path[prefix.size()] == '/')) {
      // Removable media are commonly mounted under /run/media, so that place is exempt from the
      // "/run" prefix.
      return !(path.substr(0, 10) == "/run/media");
    }
  }
  return false;
}

bool contains(const std::string& folder, const std::string& path) {
  // Only a root ends in "/".
  if (!folder.empty() && folder.back() == '/') return path.starts_with(folder);
  // A folder contains itself. "/home" contains "/home/work" but not "/homes", thanks to the slash
  // test.
  return path == folder ||
         (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
          path[folder.size()] == '/');
}

}  // namespace

bool matchesPattern(std::string_view name, std::string_view pattern) {
  std::u32string foldedName = folded(name);
  bool any = false;
  std::size_t start = 0;
  // The bound is inclusive so that an empty pattern is handled too; the loop ends when start
  // passes the size. Blanks around ";" are not trimmed and belong to the pattern.
  while (start <= pattern.size()) {
    std::size_t end = pattern.find(';', start);
    if (end == std::string_view::npos) end = pattern.size();
    std::string_view one = pattern.substr(start, end - start);
    if (!one.empty()) {
      any = true;
      if (matchesOne(foldedName, folded(one))) return true;
    }
    start = end + 1;
  }
  // Empty parts are skipped, so a pattern of nothing but ";" matches every name, like an empty
  // one.
  return !any;
}

std::vector<std::string> listMatchingFiles(const std::string& folder, std::string_view pattern) {
  std::vector<std::string> names = entriesOf(folder, Kind::File);
  // Removal keeps the order set by entriesOf.
  std::erase_if(names, [&](const std::string& name) { return !matchesPattern(name, pattern); });
  return names;
}

std::string normalFolderPath(const std::string& path) {
  std::error_code ignored;
  std::filesystem::path full = platform::fromUtf8(path);
  // A path on a drive letter is whole as it stands, on any system.
  if (rootOf(path) == "/") full = std::filesystem::absolute(full, ignored);
  // Works on the text alone: "/a/./b/../c/" becomes "/a/c/", and the trailing slash is dropped
  // below. Links are not resolved.
  std::string text = platform::toUtf8(full.lexically_normal());
  for (char& c : text)
    if (platform::kPathSeparators.find(c) != std::string::npos) c = '/';
  while (text.size() > rootOf(text).size() && text.back() == '/') text.pop_back();
  // On failure absolute returns an empty path, which ends up as "/" here.
  return text.empty() ? "/" : text;
}

std::string rootOf(std::string_view folder) {
  // "C:/plans" and a bare "C:" both give "C:/", with the letter's case kept. An empty or relative
  // path gives "/".
  const bool letter = folder.size() >= 2 && folder[1] == ':' &&
                      ((folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z'));
  return letter ? std::string(folder.substr(0, 2)) + "/" : "/";
}

bool canShowFolder(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // stat does not show whether the entries may be read, so the folder is opened as a test. Failure
  // returns false here, where folderRows would throw.
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  ::closedir(dir);
  return true;
}

std::vector<FolderRow> folderRows(const std::string& folder) {
  // Read first, so an unreadable folder throws before any row is built.
  std::vector<std::string> children = entriesOf(folder, Kind::Folder);
  std::vector<FolderRow> rows;
  const std::string root = rootOf(folder);
  rows.push_back(FolderRow{root, root, 0, true, folder == root});
  // The root's own "/" comes back before each name.
  std::string path = root.substr(0, root.size() - 1);
  int depth = 0;
  // For "/home/work" the rest is "home/work", giving rows "/" at depth 0, "/home" at 1 and
  // "/home/work" at 2 as the current one, with subfolders at 3. The minimum covers a folder
  // shorter than its root, such as "C:", where substr would throw.
  std::string_view rest = std::string_view(folder).substr(std::min(root.size(), folder.size()));
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    std::string name(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    path += '/';
    path += name;
    rows.push_back(FolderRow{name, path, ++depth, true, rest.empty()});
  }
  for (const std::string& child : children)
    rows.push_back(FolderRow{child, childPath(folder, child), depth + 1, false, false});
  return rows;
}

// The home folder comes second, or stands for the first drive when it is that drive.
static std::vector<Drive> withHomeFolder(std::vector<Drive> drives, const std::string& homeFolder) {
  if (!homeFolder.empty()) {
    // Normalised so that it can be compared with the drive paths.
    std::string home = normalFolderPath(homeFolder);
    auto same = std::find_if(drives.begin(), drives.end(),
                             [&](const Drive& drive) { return drive.path == home; });
    Drive homeDrive{home, withNativeSeparators(home) + "  (home folder)"};
    if (same == drives.begin()) {
      *same = homeDrive;  // the home folder is the root
    } else {
      // An existing entry for the home folder is removed so that it isn't listed twice. It is not
      // the first one here, so the insert position stays valid.
      if (same != drives.end()) drives.erase(same);
      drives.insert(drives.begin() + 1, homeDrive);
    }
  }
  return drives;
}

std::vector<Drive> drivesFromMountTable(std::string_view mountTable,
                                        const std::string& homeFolder) {
  // The set drops repeated mount points and sorts them, "/" ahead of the longer paths. Having "/"
  // from the start gives withHomeFolder a first drive even when the table is empty.
  std::set<std::string> points = {"/"};
  std::istringstream lines{std::string(mountTable)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, point, type;
    if (!(fields >> device >> point >> type)) continue;
    // Decoded only after the line is split, since an escaped space would otherwise break the mount
    // point into two fields.
    point = unescapeMountPoint(point);
    if (point.empty() || point.front() != '/' || isPseudoFileSystem(type) || isSystemPlace(point))
      continue;
    points.insert(normalFolderPath(point));
  }
  std::vector<Drive> drives;
  for (const std::string& point : points) drives.push_back(Drive{point, point});
  return withHomeFolder(std::move(drives), homeFolder);
}

std::vector<Drive> drivesFromLetters(const std::vector<std::string>& roots,
                                     const std::string& homeFolder) {
  std::vector<Drive> drives;
  // The label is the first two characters, so "C:/" appears as "C:".
  for (const std::string& root : roots) drives.push_back(Drive{root, root.substr(0, 2)});
  return withHomeFolder(std::move(drives), homeFolder);
}

std::vector<Drive> mountedDrives(const std::string& homeFolder) {
  const std::vector<std::string> letters = platform::driveLetterRoots();
  if (!letters.empty()) return drivesFromLetters(letters, homeFolder);
  // If this file cannot be opened the text stays empty, and the list is the root and the home
  // folder.
  std::ifstream file("/proc/self/mounts");
  std::stringstream text;
  text << file.rdbuf();
  std::vector<Drive> drives = drivesFromMountTable(text.str(), homeFolder);
  // Bind-mounted single files are no drives.
  std::erase_if(drives, [](const Drive& drive) {
    struct stat st {};
    // A drive whose stat fails stays in the list; only paths known not to be folders are removed.
    return ::stat(drive.path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
  });
  return drives;
}

int driveOf(const std::string& folder, const std::vector<Drive>& drives) {
  int best = drives.empty() ? -1 : 0;
  std::size_t bestLength = 0;
  for (std::size_t i = 0; i < drives.size(); ++i) {
    // For "/home/work/a" with drives "/" and "/home/work", the lengths 1 and 10 make the second
    // win. On equal lengths the earlier drive stays.
    if (contains(drives[i].path, folder) && drives[i].path.size() > bestLength) {
      best = static_cast<int>(i);
      bestLength = drives[i].path.size();
    }
  }
  return best;
}

}  // namespace lexdraft
