/*
 * Drives a store of key=value lines through load, get, set and save on files in a temporary
 * folder. The first test pins the round trip down to the exact text, the second covers an absent
 * file, a folder in its place and a save that fails, and the last covers the path derived from
 * another settings file's path.
 */
#include "shell/key_value_settings.h"

#include <gtest/gtest.h>

#include "foundations/error.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::crlfLines;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

TEST(KeyValueSettings, ReadsWhatItWroteAndKeepsEveryOtherLine) {
  TempDir dir;
  const std::string path = dir.file("lexdraft.ini");
  // "codepage" stands on two lines, so the text expected after saving shows which one set
  // rewrites: the later, the same one get reads.
  writeFile(path,
            "; written by hand\r\ngeometry=10,20,640,480\n codepage = windows-1251\r\n\r\n"
            "no equals sign\r\nfilter=a=b\r\ncodepage=windows-936\r\n");
  KeyValueSettings settings = KeyValueSettings::load(path);
  EXPECT_EQ(settings.get("codepage"), "windows-936");  // the last line for a key counts
  EXPECT_EQ(settings.get("geometry"), "10,20,640,480");
  EXPECT_EQ(settings.get("filter"), "a=b");
  EXPECT_EQ(settings.get("missing"), std::nullopt);
  EXPECT_EQ(settings.get("no equals sign"), std::nullopt);

  settings.set("codepage", "drawing");
  // CR and LF each become a space, hence the two spaces in "Sim  Sun"; written as they are, they
  // would split the entry over two lines.
  settings.set("font", "Sim\r\nSun");
  settings.save(path);
  EXPECT_EQ(readFile(path),
            crlfLines({"; written by hand", "geometry=10,20,640,480", " codepage = windows-1251",
                       "", "no equals sign", "filter=a=b", "codepage=drawing", "font=Sim  Sun"}));
  KeyValueSettings again = KeyValueSettings::load(path);
  EXPECT_EQ(again.get("codepage"), "drawing");
  EXPECT_EQ(again.get("font"), "Sim  Sun");
}

TEST(KeyValueSettings, AMissingFileHoldsNothingAndAFileThatCannotBeWrittenIsAnError) {
  TempDir dir;
  KeyValueSettings settings = KeyValueSettings::load(dir.file("none.ini"));
  EXPECT_EQ(settings.get("codepage"), std::nullopt);
  EXPECT_EQ(KeyValueSettings::load(dir.path().string()).get("codepage"), std::nullopt);  // folder
  settings.set("codepage", "windows-1250");
  EXPECT_THROW(settings.save(dir.file("no-such-folder/lexdraft.ini")), Error);
  // The failed save has not harmed the settings: the same object still writes its value elsewhere.
  settings.save(dir.file("new.ini"));
  EXPECT_EQ(readFile(dir.file("new.ini")), "codepage=windows-1250\r\n");
}

TEST(KeyValueSettings, LiesBesideTheSettingsFile) {
  EXPECT_EQ(keyValueSettingsPath("/opt/lexdraft/last.txt"),
            testing::nativePath("/opt/lexdraft/lexdraft.ini"));
  EXPECT_EQ(keyValueSettingsPath("last.txt"), "lexdraft.ini");
}

}  // namespace
}  // namespace lexdraft
