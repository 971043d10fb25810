/*
 * Tests how start-up settings are located, read, applied and saved as seven text lines: two
 * folders, four check-box values and a reserved number. loadSettings passes the first six on
 * through callbacks, which FakeWindow supplies and records, and returns the seventh; saveSettings
 * writes the same layout. The last test checks where the file goes, using a child process where
 * access rights matter.
 */
#include "shell/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::crlfLines;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Folder lists and check boxes as loadSettings sees them; folders listed in `shown` can be shown.
struct FakeWindow {
  explicit FakeWindow(std::vector<std::string> shownFolders = {})
      : shown(std::move(shownFolders)) {}

  std::vector<std::string> shown;
  std::string left = "(design)";
  std::string right = "(design)";
  std::vector<std::string> calls;
  // These equal the values a new file holds, so a test that must see them applied first sets
  // something else, such as 2.
  int ignoreWordsWithDigits = 1, mtext = 1, dtext = 1, otherObjects = 0;

  // The callbacks keep pointers into this object, so it must outlive them and stay where it is.
  SettingsTargets targets() {
    // list is bound to the member left or right itself, so the inner lambda may go on using it
    // after point has returned.
    auto point = [this](std::string& list, const char* side) {
      return [this, &list, side](const std::string& path) {
        // Recorded before the check, so calls also lists the folders that were refused.
        calls.push_back(std::string(side) + " " + path);
        // A refused folder leaves list as it was, which lets the tests see which folder was shown
        // last.
        if (std::find(shown.begin(), shown.end(), path) == shown.end()) return false;
        list = path;
        return true;
      };
    };
    return SettingsTargets{point(left, "left"),
                           point(right, "right"),
                           [this](int v) { ignoreWordsWithDigits = v; },
                           [this](int v) { mtext = v; },
                           [this](int v) { dtext = v; },
                           [this](int v) { otherObjects = v; }};
  }
};

TEST(SettingsFile, FirstStartCreatesTheSevenLinesAndShowsTheStartFolder) {
  TempDir dir;
  std::string program = dir.path().string();
  SettingsLocation location = settingsLocation(program, dir.file("config"), "/home/someone");
  EXPECT_EQ(location.filePath, dir.file("last.txt"));
  EXPECT_EQ(location.startFolder, "/home/someone");
  location.startFolder = program;  // a home folder that exists, for what follows

  FakeWindow window{{"/fallback", program}};
  // None of the values in a new file is 2, so the comparison with 1, 1, 1, 0 proves that all four
  // callbacks ran.
  window.ignoreWordsWithDigits = window.mtext = window.dtext = window.otherObjects = 2;
  EXPECT_EQ(loadSettings(location, "/fallback", window.targets()), 0);

  EXPECT_EQ(readFile(location.filePath),
            crlfLines({program, program, " 1 ", " 1 ", " 1 ", " 0 ", " 0 "}));
  // The fallback is shown on both sides before the folders from the file; a folder that fails
  // later therefore leaves a usable list behind.
  EXPECT_EQ(window.calls, (std::vector<std::string>{"left /fallback", "right /fallback",
                                                    "left " + program, "right " + program}));
  EXPECT_EQ(window.left, program);
  EXPECT_EQ(window.right, program);
  EXPECT_EQ((std::vector<int>{window.ignoreWordsWithDigits, window.mtext, window.dtext,
                              window.otherObjects}),
            (std::vector<int>{1, 1, 1, 0}));
  // The program folder could be written to, so the config folder passed in was not needed and must
  // not have been created.
  EXPECT_FALSE(std::filesystem::exists(dir.file("config")));
}

TEST(SettingsFile, SavedFoldersAndFlagsComeBackIntactAtTheNextStart) {
  TempDir dir;
  // A comma in the name shows that a folder is taken as a whole line and not split.
  std::string comma = dir.file("Smith, John");
  // Quotes stay as they are (Windows forbids them in names: brackets there).
  std::string other = dir.file(testing::kOnWindows ? "jobs [2024]" : "jobs \"2024\"");
  std::filesystem::create_directory(comma);
  std::filesystem::create_directory(other);
  SettingsLocation location{dir.file("last.txt"), dir.path().string()};
  // The order is left folder, right folder, four check boxes, reserved number. Each number differs
  // from its default (1, 1, 1, 0, 0), so a value lost on the way cannot go unnoticed.
  saveSettings(location.filePath, SavedSettings{comma, other, 0, 2, 0, 1, 2});
  EXPECT_EQ(readFile(location.filePath),
            crlfLines({comma, other, " 0 ", " 2 ", " 0 ", " 1 ", " 2 "}));

  FakeWindow window{{"/fallback", comma, other}};
  EXPECT_EQ(loadSettings(location, "/fallback", window.targets()), 2);
  EXPECT_EQ(window.left, comma);
  EXPECT_EQ(window.right, other);
  EXPECT_EQ((std::vector<int>{window.ignoreWordsWithDigits, window.mtext, window.dtext,
                              window.otherObjects}),
            (std::vector<int>{0, 2, 0, 1}));
}

TEST(SettingsFile, AFolderThatCannotBeShownLeavesTheListAtTheFallback) {
  TempDir dir;
  SettingsLocation location{dir.file("last.txt"), dir.path().string()};
  writeFile(location.filePath, crlfLines({dir.file("removed"), dir.path().string(), " 1 ", " 1 ",
                                          " 1 ", " 0 ", " 0 "}));
  FakeWindow window{{"/fallback", dir.path().string()}};
  loadSettings(location, "/fallback", window.targets());
  EXPECT_EQ(window.left, "/fallback");
  EXPECT_EQ(window.right, dir.path().string());
}

TEST(SettingsFile, UnusableFlagLinesLeaveTheirCheckBoxAlone) {
  struct Case {
    std::string line;
    int ignoreWordsWithDigits;  // the check box afterwards; it starts at 1
    int reserved;               // the reserved value read from the same text in line 7
  };
  // Spaces, tabs and a plus sign around the digit are accepted. Otherwise the line is unusable as
  // a whole: "   2   " gives 2 in both places, while " 3 " leaves the check box at 1 and makes the
  // reserved value 0.
  const Case cases[] = {{" 0 ", 0, 0}, {"2", 2, 2},   {"   2   ", 2, 2}, {"\t0\t", 0, 0},
                        {"+0", 0, 0},  {" 3 ", 1, 0}, {"-1", 1, 0},      {"x", 1, 0},
                        {"", 1, 0},    {"1.0", 1, 0}, {"1 2", 1, 0}};
  for (const Case& c : cases) {
    TempDir dir;
    SettingsLocation location{dir.file("last.txt"), "/"};
    writeFile(location.filePath, crlfLines({"/", "/", c.line, " 1 ", " 1 ", " 0 ", c.line}));
    FakeWindow window{{"/"}};
    EXPECT_EQ(loadSettings(location, "/", window.targets()), c.reserved) << "'" << c.line << "'";
    EXPECT_EQ(window.ignoreWordsWithDigits, c.ignoreWordsWithDigits) << "'" << c.line << "'";
  }
}

TEST(SettingsFile, AShortFileAppliesWhatItHolds) {
  TempDir dir;
  SettingsLocation location{dir.file("last.txt"), "/"};
  writeFile(location.filePath, "/\n/tmp\n 0 ");  // LF line ends, no final line end
  FakeWindow window{{"/", "/tmp"}};
  window.mtext = 2;
  EXPECT_EQ(loadSettings(location, "/", window.targets()), 0);
  EXPECT_EQ(window.right, "/tmp");
  EXPECT_EQ(window.ignoreWordsWithDigits, 0);
  EXPECT_EQ(window.mtext, 2);
}

TEST(SettingsFile, NothingStopsStartUp) {
  TempDir dir;
  // The file cannot be created: start-up goes on with the values a new file would hold.
  SettingsLocation location{dir.file("no/such/folder/last.txt"), dir.path().string()};
  FakeWindow window{{dir.path().string()}};
  window.otherObjects = 2;
  EXPECT_EQ(loadSettings(location, "/fallback", window.targets()), 0);
  // The left list shows the start folder and not the fallback, so the values of a new file were
  // applied although no file could be written.
  EXPECT_EQ(window.left, dir.path().string());
  EXPECT_EQ(window.otherObjects, 0);

  // A target that throws is skipped like any failing step.
  SettingsTargets throwing = window.targets();
  // Only this callback of the copy is replaced; the others still act on window.
  throwing.pointLeftFolder = [](const std::string&) -> bool { throw std::runtime_error("gone"); };
  EXPECT_NO_THROW(loadSettings(location, "/fallback", throwing));
}

TEST(SettingsFile, SavingReplacesTheWholeFileAndLeavesNoTemporary) {
  TempDir dir;
  std::string path = dir.file("last.txt");
  // The old content is longer than the new, so any part of it left standing would show in the
  // comparison.
  writeFile(path, std::string(1000, 'x'));
  saveSettings(path, SavedSettings{"/a", "/b"});
  // The numbers not given to SavedSettings take their defaults: 1, 1, 1, 0, 0.
  EXPECT_EQ(readFile(path), crlfLines({"/a", "/b", " 1 ", " 1 ", " 1 ", " 0 ", " 0 "}));
  // One entry means that last.txt alone is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  EXPECT_THROW(saveSettings(dir.file("missing/last.txt"), SavedSettings{}), std::exception);
}

TEST(SettingsLocation, FallsBackToTheUserConfigFolderWhenTheProgramFolderIsNotWritable) {
  TempDir dir;
  std::string config = dir.file("home/.config/lexdraft");
  // An empty program path and a folder that does not exist must both lead to the config folder.
  // The first pass finds it absent and has it created with its parents; the second finds it in
  // place.
  for (const std::string& program : {std::string(), dir.file("no-such-folder")}) {
    SettingsLocation location = settingsLocation(program, config, dir.file("home"));
    EXPECT_EQ(location.filePath, dir.file("home/.config/lexdraft/last.txt"));
    EXPECT_EQ(location.startFolder, dir.file("home"));
    EXPECT_TRUE(std::filesystem::is_directory(config));
  }
  // Skipping leaves the test here, after the checks above that need no special user.
  if (!testing::canTestAccessRights()) GTEST_SKIP() << "no unprivileged user";
  // Root may write anywhere: an unprivileged user in a child meets the folder it cannot write to.
  namespace fs = std::filesystem;
  std::string readOnly = dir.file("readonly");
  std::string writable = dir.file("writable");
  fs::create_directory(readOnly);
  fs::create_directory(writable);
  // Write permission is absent for the owner and for others, so the folder is closed both to an
  // ordinary user running the tests and to "nobody" in the child.
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
  fs::permissions(writable, fs::perms::all);
  // This folder was created by the user running the tests, so it is opened to the child's user as
  // well.
  fs::permissions(config, fs::perms::all);
  // A failure in the child comes back as a message in place of the path and so fails the
  // comparison.
  const auto filePathInChild = [&](const std::string& program) {
    return testing::runInChild(
        [&] { return settingsLocation(program, config, "/h").filePath; },
        {.unprivileged = true, .maxFileBytes = std::nullopt, .environment = {}});
  };
  EXPECT_EQ(filePathInChild(readOnly), dir.file("home/.config/lexdraft/last.txt"));
  EXPECT_EQ(filePathInChild(writable), writable + "/last.txt");
}

}  // namespace
}  // namespace lexdraft
