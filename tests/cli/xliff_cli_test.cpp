// "lexdraft extract --format" and "lexdraft rebuild NAME.xlf", run in-process.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::CliRun;
using testing::crlfLines;
using testing::readFile;
using testing::runLexdraft;
using testing::TempDir;
using testing::writeFile;

// Gives two units in this order: an MTEXT with a colour group and a paragraph break in it, and a
// plain TEXT. AC1021 drawings store text as UTF-8, so letters outside ASCII are expected as UTF-8
// bytes in the rebuilt file.
std::string drawing() {
  return crlfLines({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1021", "  0",
                    "ENDSEC", "  0", "SECTION", "  2", "ENTITIES", "  0", "MTEXT", "  5", "2F", "100",
                    "AcDbEntity", "  8", "Notes", "100", "AcDbMText", "  1",
                    "{\\C1;Hot} water\\Pcold water", "  0", "TEXT", "100", "AcDbText", "  1",
                    "Kitchen", "  0", "ENDSEC", "  0", "EOF"});
}

TEST(XliffCli, FormatChoosesWhatIsWrittenBesideTheSkeleton) {
  struct Case {
    const char* format;
    const char* marker;  // in the XLIFF file; nullptr: the text pair
  };
  // The capitals in XLIFF2 show that the format name is read without regard to case. The marker
  // tells the two XLIFF versions apart, since both are written to plan.xlf.
  const Case cases[] = {{"pair", nullptr},
                        {"xliff", "<xliff version=\"1.2\""},
                        {"XLIFF2", "version=\"2.1\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    TempDir dir;
    writeFile(dir.file("plan.dxf"), drawing());
    CliRun run = runLexdraft({"extract", "--format", c.format, dir.file("plan.dxf")});
    EXPECT_EQ(run.status, 0) << run.err;
    // The skeleton is written for every format, because rebuild needs it whichever file carries
    // the translation.
    EXPECT_TRUE(std::filesystem::exists(dir.file("plan-trans2.txt")));
    // The text file and the XLIFF file exclude each other: one run must not leave two places to
    // translate in.
    EXPECT_EQ(std::filesystem::exists(dir.file("plan-trans1.txt")), c.marker == nullptr);
    EXPECT_EQ(std::filesystem::exists(dir.file("plan.xlf")), c.marker != nullptr);
    if (c.marker) {
      EXPECT_NE(run.out.find(dir.file("plan.xlf") + " - Use this file to translate with your CAT"),
                std::string::npos)
          << run.out;
      EXPECT_NE(readFile(dir.file("plan.xlf")).find(c.marker), std::string::npos);
    }
  }
  TempDir dir;
  writeFile(dir.file("plan.dxf"), drawing());
  EXPECT_EQ(runLexdraft({"extract", "--format", "tmx", dir.file("plan.dxf")}).status, kExitUsage);
}

// Unit 1 is translated with its codes moved, unit 2 is left without a target.
TEST(XliffCli, AnUntranslatedUnitIsReportedByIdAndEndsPartly) {
  TempDir dir;
  writeFile(dir.file("plan.dxf"), drawing());
  ASSERT_EQ(runLexdraft({"extract", "--format", "xliff2", dir.file("plan.dxf")}).status, 0);
  std::string xml = readFile(dir.file("plan.xlf"));
  // 9 is the length of "</source>", so the target goes in right behind the first source, that of
  // the MTEXT. The second unit is left as extracted.
  const std::size_t end = xml.find("</source>") + 9;
  // The codes refer to the data kept with the unit: d1 opens the colour group, d2 closes it and d3
  // is the paragraph break. Placing the break before the group gives Kaltes Wasser\P{\C1;Heiß}es
  // Wasser, so each code must follow its tag and not its old position.
  xml.insert(end,
             "<target>Kaltes Wasser<ph id=\"2\" dataRef=\"d3\"/><pc id=\"1\" dataRefStart=\"d1\" "
             "dataRefEnd=\"d2\">Hei\xC3\x9F</pc>es Wasser</target>");
  writeFile(dir.file("plan.xlf"), xml);

  CliRun run = runLexdraft({"rebuild", dir.file("plan.xlf")});
  EXPECT_EQ(run.status, kExitPartial) << run.out << run.err;
  // The message is accepted from either stream; the test fixes its wording, not where it is
  // printed.
  EXPECT_NE((run.out + run.err).find("unit 2: it has no translation; its source text is kept"),
            std::string::npos)
      << run.out << run.err;
  const std::string rebuilt = readFile(dir.file("plan-trans.dxf"));
  EXPECT_NE(rebuilt.find("\r\nKaltes Wasser\\P{\\C1;Hei\xC3\x9F}es Wasser\r\n"), std::string::npos)
      << rebuilt;
  // The untranslated unit falls back to its source text, where a missing segment of a text pair
  // would leave the value empty.
  EXPECT_NE(rebuilt.find("\r\nKitchen\r\n"), std::string::npos);
}

// Codes that come from a unit are written as the skeleton's own: --font reaches them too.
TEST(XliffCli, TheReplacementFontReachesTheUnitsCodes) {
  TempDir dir;
  std::string plan = drawing();
  const std::string from = "{\\C1;Hot}";
  // The colour code gives way to a font code before the drawing is extracted, so the code travels
  // through plan.xlf. The b1 after the bar must survive: just the font name in front of it is
  // replaced.
  plan.replace(plan.find(from), from.size(), "{\\fArial|b1;Hot}");
  writeFile(dir.file("plan.dxf"), plan);
  ASSERT_EQ(runLexdraft({"extract", "--format", "xliff", dir.file("plan.dxf")}).status, 0);
  CliRun run = runLexdraft({"rebuild", "--font", "SimSun", dir.file("plan.xlf")});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Font codes changed: 1,"), std::string::npos) << run.out;
  EXPECT_NE(readFile(dir.file("plan-trans.dxf"))
                .find("\r\n{\\fSimSun|b1;Hot} water\\Pcold water\r\n"),
            std::string::npos);
}

TEST(XliffCli, XmlThatDoesNotParseFailsWithItsLine) {
  TempDir dir;
  writeFile(dir.file("plan.dxf"), drawing());
  // Extracting first puts the skeleton in place, so the failure can come only from the XML that
  // replaces plan.xlf below.
  ASSERT_EQ(runLexdraft({"extract", "--format", "xliff", dir.file("plan.dxf")}).status, 0);
  // None of the elements is closed, so the parser finds the error at the end of the file.
  writeFile(dir.file("plan.xlf"), "<?xml version=\"1.0\"?>\n<xliff>\n<file>\n");
  CliRun run = runLexdraft({"rebuild", dir.file("plan.xlf")});
  EXPECT_EQ(run.status, kExitFailed);
  // The number is left open because where an unclosed element is reported depends on the parser.
  EXPECT_NE((run.out + run.err).find(dir.file("plan.xlf") + ", line "), std::string::npos)
      << run.out << run.err;
  // A file that cannot be parsed must stop the run before a drawing is written.
  EXPECT_FALSE(std::filesystem::exists(dir.file("plan-trans.dxf")));
}

}  // namespace
}  // namespace lexdraft
