/*
 * Checks the single message built from the missing, duplicate and joined identifiers of one text
 * file. With missing identifiers alone it must equal missingIdentifiersMessage; with all three
 * kinds, the path heads it and each kind gets a section with its count.
 */
#include "shell/text_file_problems.h"

#include <gtest/gtest.h>

#include "shell/missing_identifiers.h"

namespace lexdraft {
namespace {

TEST(TextFileProblems, OneMessageForThePair) {
  TextFileReport missingOnly;
  missingOnly.missing = {"##000002##", "##000005##"};
  EXPECT_EQ(textFileProblemsMessage("/w/p-trans1.txt", missingOnly).text,
            missingIdentifiersMessage(missingOnly.missing).text);

  TextFileReport all = missingOnly;
  all.duplicates = {{"##000003##", 9, 5}};
  // Twenty are listed, so 22 entries end in "and 2 more". Adding 10 keeps the numbers at two
  // digits, 11 to 32, and the identifiers at equal length.
  for (int i = 1; i <= 22; ++i)
    all.joined.push_back({"##0000" + std::to_string(10 + i) + "##", 1, 2});
  Message message = textFileProblemsMessage("/w/p-trans1.txt", all);
  EXPECT_EQ(message.title, "");
  EXPECT_EQ(
      message.text,
      "/w/p-trans1.txt:\r\n\r\n"
      "Error in file: wrong structure or corrupted identifiers (2):\r\n##000002##\r\n"
      "##000005##\r\n\r\n"
      "Identifiers standing twice, the first one used (1):\r\n"
      "##000003## at line 9 (first at line 5)\r\n\r\n"
      "Texts on several lines, joined with one space (22):\r\n" +
          [] {
            std::string lines;
            for (int i = 1; i <= 20; ++i)
              lines += "##0000" + std::to_string(10 + i) + "## at line 1: 2 lines\r\n";
            return lines;
          }() +
          "and 2 more");
}

}  // namespace
}  // namespace lexdraft
