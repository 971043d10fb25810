/*
 * Exercises the logic behind the file, folder and drive lists: matching names against patterns,
 * listing a folder's files, building the rows of the folder tree and finding the drive a folder
 * belongs to. The listing tests work on real files in a temporary folder, whereas the drive tests
 * mostly pass in a made-up mount table or set of letters, so their results don't depend on the
 * machine. Folder paths are compared in one normal form, with "/" as separator and no trailing
 * slash except at a root.
 */
#include "shell/file_lists.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::TempDir;
using testing::writeFile;

TEST(FilePattern, MatchesWildcardsWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // A pattern must cover the whole name, which is why "*.DXF" refuses "plan.dxf.bak". A star may
  // stand for nothing, but the letters between stars each need their own character: "*a*a*a*a"
  // asks for four and "aaa" has only three.
  const Case cases[] = {
      {"plan.dxf", "*.DXF", true},
      {"PLAN.DXF", "*.dxf", true},
      {"plan.dxf.bak", "*.DXF", false},
      {"plan-trans1.txt", "*-trans1.txt", true},
      {"plan-TRANS1.TXT", "*-trans1.txt", true},
      {"plan-trans2.txt", "*-trans1.txt", false},
      {"a.dxf", "?.dxf", true},
      {"ab.dxf", "?.dxf", false},
      {"ärger.DXF", "Ä*.dxf", true},  // case folding beyond ASCII
      {"日本.dxf", "??.dxf", true},   // "?" is one character, not one byte
      {"plan.dxf", "p*n*.d?f", true},
      {"plan.dxf", "*.txt;*.dxf", true},  // several patterns
      {"plan.dwg", "*.txt;*.dxf", false},
      {"plan.dxf", "", true},  // an empty pattern lists everything
      {"plan.dxf", "plan.dxf", true},
      {"plan.dxf", "*", true},
      {"", "*", true},
      {"aaa", "*a*a*a*a", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(FileLists, ListVisibleMatchingFilesInCaseInsensitiveOrder) {
  TempDir dir;
  // The temporary name is ruled out twice, by its leading dot and by its ending; ".hidden.dxf" has
  // the right ending, so only the dot keeps it out.
  for (const char* name : {"site.DXF", "Plan.dxf", "annex.dxf", ".hidden.dxf", "notes.txt",
                           ".plan.dxf.123.lexdraft-tmp"})
    writeFile(dir.file(name), "x");
  // The name fits the pattern, so this entry shows that folders are left out because of their
  // kind.
  std::filesystem::create_directory(dir.file("folder.dxf"));
  // Plain byte order would put "Plan.dxf" first, since capitals sort before small letters.
  EXPECT_EQ(listMatchingFiles(dir.path().string(), "*.DXF"),
            (std::vector<std::string>{"annex.dxf", "Plan.dxf", "site.DXF"}));
  // A folder that can't be read is an error for the caller to handle, not an empty list.
  EXPECT_THROW(listMatchingFiles(dir.file("missing"), "*"), std::exception);
}

TEST(FileLists, ALinkCountsAsWhatItLeadsTo) {
  if (testing::kOnWindows) GTEST_SKIP() << "no symbolic links under wine (on Windows a privilege)";
  TempDir dir;
  writeFile(dir.file("Plan.dxf"), "x");
  std::filesystem::create_directory(dir.file("folder"));
  std::filesystem::create_symlink(dir.file("Plan.dxf"), dir.file("link.dxf"));
  // All three links match "*.dxf", so only their targets tell them apart: a file is listed, a
  // missing target and a folder are not.
  std::filesystem::create_symlink(dir.file("gone"), dir.file("dangling.dxf"));
  std::filesystem::create_directory_symlink(dir.file("folder"), dir.file("folder-link.dxf"));
  EXPECT_EQ(listMatchingFiles(dir.path().string(), "*.dxf"),
            (std::vector<std::string>{"link.dxf", "Plan.dxf"}));
}

TEST(FileLists, FolderRowsShowTheAncestorsThenTheSubfolders) {
  TempDir dir;
  // The rows carry normalised paths, so the expected ones must be built from the same form.
  const std::string current = normalFolderPath(dir.file("work"));
  for (const char* sub : {"work/b", "work/Alpha", "work/.git", "work/c, d"})
    std::filesystem::create_directories(dir.file(sub));
  writeFile(dir.file("work/file"), "x");

  std::vector<FolderRow> rows = folderRows(current);
  std::vector<std::string> names;
  for (const FolderRow& row : rows) names.push_back(row.name);
  // The expected names start with the root and go down one path component at a time to the current
  // folder. The subfolders follow in case-insensitive order, without the hidden ".git" and the
  // plain file.
  std::vector<std::string> expected{rootOf(current)};
  for (const auto& part : std::filesystem::path(current).relative_path())
    expected.push_back(part.string());
  // Taken before the subfolders are appended, this count makes ancestors - 1 the index of the
  // current folder's row and ancestors that of its first subfolder, "Alpha".
  std::size_t ancestors = expected.size();
  expected.insert(expected.end(), {"Alpha", "b", "c, d"});
  EXPECT_EQ(names, expected);

  EXPECT_TRUE(rows[ancestors - 1].current);
  EXPECT_EQ(rows[ancestors - 1].path, current);
  EXPECT_EQ(rows[ancestors].path, current + "/Alpha");
  EXPECT_EQ(rows[ancestors].depth, rows[ancestors - 1].depth + 1);
  EXPECT_FALSE(rows[ancestors].open);
  // The root has no ancestors, so its own row comes first and is the current one.
  EXPECT_EQ(folderRows("/").front().current, true);
  EXPECT_THROW(folderRows(dir.file("missing")), std::exception);
  EXPECT_FALSE(canShowFolder(dir.file("missing")));
  EXPECT_FALSE(canShowFolder(dir.file("work/file")));
  EXPECT_TRUE(canShowFolder(current));
}

TEST(FileLists, NormalFolderPathsOnDriveLetters) {
  // Drive letters (Windows), whatever system the folder lists run on.
  EXPECT_EQ(normalFolderPath("C:/"), "C:/");
  EXPECT_EQ(normalFolderPath("C:/a/b/"), "C:/a/b");
  // The "." vanishes, ".." takes "b" with it and the doubled slash at the end goes; the drive
  // letter keeps its case.
  EXPECT_EQ(normalFolderPath("d:/a/./b/../c//"), "d:/a/c");
  EXPECT_EQ(rootOf("C:/a/b"), "C:/");
  // A drive letter counts only at the very start of the path, and must be a letter: "1:/a"
  // therefore has the root "/".
  EXPECT_EQ(rootOf("/C:/a"), "/");
  EXPECT_EQ(rootOf("1:/a"), "/");
  // Windows' own separators become the folder lists' "/".
  if (testing::kOnWindows) {
    EXPECT_EQ(normalFolderPath("C:\\a\\b\\..\\c\\"), "C:/a/c");
  }
}

TEST(FileLists, NormalFolderPathsUnderTheRoot) {
  if (testing::kOnWindows) GTEST_SKIP() << "a path from \"/\" is on the current drive on Windows";
  EXPECT_EQ(normalFolderPath("/"), "/");
  EXPECT_EQ(normalFolderPath("/a/b/"), "/a/b");
  EXPECT_EQ(normalFolderPath("/a/./b/../c//"), "/a/c");
  EXPECT_EQ(normalFolderPath("//"), "/");
}

TEST(Drives, MountedFileSystemsAndTheHomeFolder) {
  if (testing::kOnWindows) GTEST_SKIP() << "the mount table and \"/\" paths are Linux only";
  const char* table =
      "overlay / overlay rw,relatime 0 0\n"
      "proc /proc proc rw,nosuid 0 0\n"
      "tmpfs /dev tmpfs rw 0 0\n"
      "sysfs /sys sysfs ro 0 0\n"
      "cgroup /sys/fs/cgroup cgroup2 ro 0 0\n"
      "/dev/sda1 /etc/hosts ext4 rw 0 0\n"
      "/dev/sdb1 /media/user/USB\\040STICK vfat rw 0 0\n"
      "/dev/sda2 /home ext4 rw 0 0\n"
      "/dev/sdc1 /run/media/user/DISK ext4 rw 0 0\n"
      "tmpfs /run/user/1000 tmpfs rw 0 0\n"
      "server:/export /mnt/share nfs4 rw 0 0\n"
      "broken line\n";
  // System mounts such as /proc, /sys and /run/user, the single file mounted at /etc/hosts and the
  // malformed line are dropped. "\040" is the octal escape for a space in a mount table. The root
  // comes first, the home folder second without its trailing slash, and the others follow sorted
  // by path.
  std::vector<Drive> drives = drivesFromMountTable(table, "/home/user/");
  std::vector<std::string> paths;
  for (const Drive& drive : drives) paths.push_back(drive.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"/", "/home/user", "/home", "/media/user/USB STICK",
                                             "/mnt/share", "/run/media/user/DISK"}));
  EXPECT_NE(drives[1].label.find("home"), std::string::npos);

  struct Case {
    const char* folder;
    int drive;
  };
  // The deepest drive containing the folder wins, so /home/user/x belongs to the home entry at 1
  // and not to /home at 2. Whole components are compared: /home/userx is not inside /home/user and
  // falls to /home.
  const Case cases[] = {{"/", 0},
                        {"/usr/share", 0},
                        {"/home", 2},
                        {"/home/user", 1},
                        {"/home/user/x", 1},
                        {"/home/userx", 2},
                        {"/media/user/USB STICK/a", 3}};
  for (const Case& c : cases) EXPECT_EQ(driveOf(c.folder, drives), c.drive) << c.folder;
  // With no drives at all there is no index to give, hence -1.
  EXPECT_EQ(driveOf("/x", {}), -1);
  EXPECT_FALSE(mountedDrives("/").empty());
}

TEST(Drives, DriveLettersAndTheHomeFolder) {
  // The home folder is inserted right after C:/, which moves D:/ to index 2 and E:/ to 3.
  std::vector<Drive> drives = drivesFromLetters({"C:/", "D:/", "E:/"}, "C:/Users/Ana/");
  std::vector<std::string> paths, labels;
  for (const Drive& drive : drives) {
    paths.push_back(drive.path);
    labels.push_back(drive.label);
  }
  EXPECT_EQ(paths, (std::vector<std::string>{"C:/", "C:/Users/Ana", "D:/", "E:/"}));
  // The home folder's label as the system writes paths ("C:\Users\Ana" on Windows).
  EXPECT_EQ(labels, (std::vector<std::string>{
                        "C:", testing::nativePath("C:/Users/Ana") + "  (home folder)", "D:", "E:"}));
  struct Case {
    const char* folder;
    int drive;
  };
  // C:/Users/Anabel merely begins like the home folder, so it belongs to C:/. F:/x lies on none of
  // the listed drives and gets index 0; the -1 result is for an empty list.
  const Case cases[] = {{"C:/", 0},          {"C:/Windows", 0}, {"C:/Users/Ana/plans", 1},
                        {"C:/Users/Anabel", 0}, {"D:/", 2},        {"E:/x/y", 3},
                        {"F:/x", 0}};
  for (const Case& c : cases) EXPECT_EQ(driveOf(c.folder, drives), c.drive) << c.folder;
}

}  // namespace
}  // namespace lexdraft
