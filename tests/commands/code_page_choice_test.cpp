/*
 * Checks how the code page of a drawing is chosen from a given page, the name in the drawing and a
 * default, and what the user is told about it. A table of cases calls codePageForDrawing directly
 * and compares the page, the log line and the warning. A second test runs a whole extraction to
 * see that the warning and the log line reach the log together and in order.
 */
#include "commands/code_page_choice.h"

#include <gtest/gtest.h>

#include "commands/extract_command.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

// One row of the table: the inputs of a choice, then the three results expected. The text in what
// only labels a failed check.
struct ChoiceCase {
  const char* what;
  bool given;  // windows-1250 given
  std::int32_t version;
  // Empty optional: the drawing has no $DWGCODEPAGE at all, which differs from a name that cannot
  // be read.
  std::optional<std::string> drawingName;
  std::string page;
  std::string logLine;
  // An empty string means that no warning may be given.
  std::string warning;
};

TEST(CodePageForDrawing, GivenThenTheDrawingsOwnThenTheDefault) {
  const std::string w = "plan.dxf";
  // Version 0 stands for a drawing without a version. From 1021 on the log names UTF-8, yet the
  // page returned is still the given or default one.
  const ChoiceCase cases[] = {
      {"the drawing's own", false, 1015, "ANSI_1251", "windows-1251",
       "Code page: windows-1251 (from the drawing)\r\n", ""},
      {"another writer's name", false, 1009, "gb2312", "windows-936",
       "Code page: windows-936 (from the drawing)\r\n", ""},
      {"no version: still the drawing's own", false, 0, "ANSI_932", "windows-932",
       "Code page: windows-932 (from the drawing)\r\n", ""},
      {"given wins", true, 1015, "ANSI_1251", "windows-1250", "Code page: windows-1250 (given)\r\n",
       ""},
      {"no name", false, 1015, std::nullopt, "windows-874", "Code page: windows-874 (default)\r\n",
       "plan.dxf names no code page ($DWGCODEPAGE); windows-874 is used."},
      {"an unknown name", false, 1018, "ANSI_9999", "windows-874",
       "Code page: windows-874 (default)\r\n",
       "plan.dxf names the code page \"ANSI_9999\", which Lexdraft cannot read; windows-874 is "
       "used."},
      {"Johab, which ICU lacks", false, 1015, "ANSI_1361", "johab",
       "Code page: johab (from the drawing)\r\n", ""},
      {"ASCII drawings need no warning", false, 1015, " ascii ", "windows-874",
       "Code page: windows-874 (default)\r\n", ""},
      {"UTF-8 drawings: the name does not matter", false, 1021, "ANSI_9999", "windows-874",
       "Code page: UTF-8 (drawings after AC1018)\r\n", ""},
      {"UTF-8 drawings: the given page is kept for the word rule", true, 1032, std::nullopt,
       "windows-1250", "Code page: UTF-8 (drawings after AC1018)\r\n", ""},
  };
  for (const ChoiceCase& c : cases) {
    // Built anew for each case, since given would otherwise carry over to the next. Default and
    // given page differ, so the name returned shows which one was used.
    CodePageChoice choice = CodePageChoice::fromDrawing(CodePage::open("windows-874"));
    if (c.given) choice.given = CodePage::open("windows-1250");
    DrawingCodePage chosen = codePageForDrawing(choice, c.version, c.drawingName, w);
    EXPECT_EQ(chosen.page.name(), c.page) << c.what;
    EXPECT_EQ(chosen.logLine, c.logLine) << c.what;
    EXPECT_EQ(chosen.warning, c.warning) << c.what;
  }
}

TEST(CodePageForDrawing, TheWarningStandsInTheLogBeforeTheCodePage) {
  testing::TempDir dir;
  // AC1015 is needed here: in a UTF-8 drawing the unknown name would raise no warning.
  testing::writeFile(dir.file("plan.dxf"),
                     testing::crlfLines({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER",
                                         "  1", "AC1015", "  9", "$DWGCODEPAGE", "  3", "ANSI_9999",
                                         "  0", "ENDSEC", "  0", "EOF"}));
  testing::RecordingInterface ui;
  extractSelection("", {{dir.file("plan.dxf"), true}}, Options{},
                   CodePageChoice::fromDrawing(CodePage::windows1252()), ui);
  // Searched as one string, so nothing may stand between the warning and the code page line.
  EXPECT_NE(ui.log.find("Warning: " + dir.file("plan.dxf") +
                        " names the code page \"ANSI_9999\", which Lexdraft cannot read; "
                        "windows-1252 is used.\r\nCode page: windows-1252 (default)\r\n"),
            std::string::npos)
      << ui.log;
}

}  // namespace
}  // namespace lexdraft
