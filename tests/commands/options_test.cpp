// The options record as the check boxes hold it, and what the engines are told.
#include "commands/options.h"

#include <gtest/gtest.h>

namespace lexdraft {
namespace {

// A check box is in force when checked (1); grayed (2) counts as unchecked, except for leaving
// out words with digits, which is in force whenever it is not 0.
TEST(Options, CheckBoxValuesInForce) {
  for (int value : {0, 1, 2}) {
    Options options;
    options.ignoreWordsWithDigits = value;
    options.mtext = value;
    options.dtext = value;
    options.leader = value;
    options.otherObjects = value;
    options.includeCoordinates = value;
    const bool checked = value == 1;

    ScanOptions scan = scanOptionsFor(options);
    EXPECT_EQ(scan.mtext, checked) << value;
    EXPECT_EQ(scan.dtext, checked) << value;
    EXPECT_EQ(scan.leader, checked) << value;
    EXPECT_EQ(scan.otherObjects, checked) << value;
    EXPECT_EQ(scan.includeCoordinates, checked) << value;

    CountOptions count = countOptionsFor(options);
    EXPECT_EQ(count.ignoreWordsWithDigits, value != 0) << value;
    EXPECT_EQ(count.mtext, checked) << value;
    EXPECT_EQ(count.dtext, checked) << value;
    EXPECT_EQ(count.otherObjects, checked) << value;
  }
}

TEST(Options, DefaultsAreTheDialogsStartingValues) {
  ScanOptions scan = scanOptionsFor(Options{});
  EXPECT_TRUE(scan.mtext && scan.dtext && scan.leader);
  EXPECT_FALSE(scan.otherObjects || scan.includeCoordinates);
  CountOptions count = countOptionsFor(Options{});
  EXPECT_TRUE(count.ignoreWordsWithDigits && count.mtext && count.dtext);
  EXPECT_FALSE(count.otherObjects);
  EXPECT_EQ(replacementFont(Options{}), "");
}

TEST(Options, ReplacementFontOnlyWhenChecked) {
  const struct {
    int replaceFont;
    const char* name;
    const char* font;
  } cases[] = {{1, "SimSun", "SimSun"}, {1, "", ""}, {0, "SimSun", ""}, {2, "SimSun", ""}};
  for (const auto& c : cases) {
    Options options;
    options.replaceFont = c.replaceFont;
    options.replacementFontName = c.name;
    EXPECT_EQ(replacementFont(options), c.font) << c.replaceFont << " " << c.name;
  }
}

}  // namespace
}  // namespace lexdraft
