// The flags that choose objects and the code page, as extract, rebuild and count take them: one
// table per flag set, so a flag one command ignores shows up beside the others.
#include <gtest/gtest.h>

#include <optional>

#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::CliRun;
using testing::crlfLines;
using testing::readFile;
using testing::runLexdraft;
using testing::TempDir;
using testing::writeFile;

// A TEXT, an MTEXT, a dimension text (an "other" object) and a multileader, in AC1021.
std::string objectsDrawing() {
  // By default this gives four segments and six words: "Exit", "Room", "Floor", "plan", "Leader"
  // and "note". The number 101 and the dimension text "Gap" stay out until a flag asks for them,
  // so each flag in the table changes the result visibly.
  return crlfLines({"  0", "SECTION",
                    "  2", "HEADER",
                    "  9", "$ACADVER",
                    "  1", "AC1021",
                    "  0", "ENDSEC",
                    "  0", "SECTION",
                    "  2", "ENTITIES",
                    "  0", "TEXT",
                    "100", "AcDbEntity",
                    "100", "AcDbText",
                    " 10", "1.5",
                    " 20", "2",
                    " 30", "0",
                    "  1", "Exit",
                    "  0", "MTEXT",
                    "100", "AcDbEntity",
                    "100", "AcDbMText",
                    "  1", "{\\fArial;Room 101}\\PFloor plan",
                    "  0", "DIMENSION",
                    "100", "AcDbEntity",
                    "100", "AcDbDimension",
                    "  1", "Gap",
                    "  0", "MULTILEADER",
                    "100", "AcDbEntity",
                    "100", "AcDbMLeader",
                    "304", "Leader note",
                    "  0", "ENDSEC",
                    "  0", "EOF"});
}

// The text lines of a text file, identifiers left out.
std::vector<std::string> segmentTexts(const std::string& textFile) {
  std::vector<std::string> texts;
  const std::string utf8 = testing::fromUtf16le(readFile(textFile));
  // The step is at the end of the body: each round takes one line and moves past its CR LF. An
  // empty file gives no lines, and a final CR LF adds no empty one.
  for (std::size_t start = 0; start < utf8.size();) {
    std::size_t end = utf8.find("\r\n", start);
    // A last line without CR LF is still taken; the start then passes the end of the text and the
    // loop stops.
    if (end == std::string::npos) end = utf8.size();
    std::string line = utf8.substr(start, end - start);
    // The prefix alone decides, which also covers identifiers followed by coordinates. A text that
    // itself begins with ## would be dropped as well, so the drawings used here have none.
    if (!line.starts_with("##")) texts.push_back(line);
    start = end + 2;
  }
  return texts;
}

TEST(ObjectChoiceCli, ExtractAndCountTakeTheSameObjects) {
  const struct {
    std::vector<std::string> flags;
    std::optional<std::vector<std::string>> extracted;  // none: a flag of count only
    // Counts words, not segments. From the default of 6, --count-numbers adds 101 and --other adds
    // "Gap", so the two together give 8; --no-mtext takes away "Room", "Floor" and "plan" and
    // leaves 3.
    std::uint64_t words;
  } cases[] = {
      {{}, {{"Exit", "Room 101", "Floor plan", "Leader note"}}, 6},
      {{"--count-numbers"}, std::nullopt, 7},
      {{"--ignore-numbers"}, std::nullopt, 6},
      {{"--no-mtext"}, {{"Exit", "Leader note"}}, 3},
      {{"--no-dtext"}, {{"Room 101", "Floor plan", "Leader note"}}, 5},
      {{"--no-dtext", "--dtext"}, {{"Exit", "Room 101", "Floor plan", "Leader note"}}, 6},
      {{"--no-leader"}, {{"Exit", "Room 101", "Floor plan"}}, 4},
      {{"--no-leader", "--leader"}, {{"Exit", "Room 101", "Floor plan", "Leader note"}}, 6},
      {{"--other"}, {{"Exit", "Room 101", "Floor plan", "Gap", "Leader note"}}, 7},
      {{"--other", "--no-other"}, {{"Exit", "Room 101", "Floor plan", "Leader note"}}, 6},
      // "All other objects" takes every text, whatever the other flags say.
      {{"--other", "--no-mtext", "--no-dtext", "--no-leader"},
       {{"Exit", "Room 101", "Floor plan", "Gap", "Leader note"}},
       7},
      {{"--other", "--count-numbers", "--no-mtext", "--no-dtext"}, std::nullopt, 8},
      {{"--no-mtext", "--no-dtext", "--no-leader"}, {{}}, 0},
  };
  for (const auto& c : cases) {
    std::string name;
    for (const std::string& flag : c.flags) name += flag + " ";
    // Adds the flags to any failure message below, as the rows are otherwise alike.
    SCOPED_TRACE(name);
    TempDir dir;
    const std::string drawing = dir.file("plan.dxf");
    writeFile(drawing, objectsDrawing());

    // Every row is counted, including those whose flags extract doesn't take.
    std::vector<std::string> count = {"count", "--json"};
    count.insert(count.end(), c.flags.begin(), c.flags.end());
    count.push_back(drawing);
    CliRun counted = runLexdraft(count);
    EXPECT_EQ(counted.status, 0) << counted.err;
    // The closing brace is part of the search, so an expected 6 can't match a total such as 67.
    EXPECT_NE(counted.out.find("\"totalWords\": " + std::to_string(c.words) + "}"),
              std::string::npos)
        << counted.out;

    // Rows without expected segments end here.
    if (!c.extracted) continue;
    std::vector<std::string> extract = {"extract"};
    extract.insert(extract.end(), c.flags.begin(), c.flags.end());
    extract.push_back(drawing);
    CliRun extracted = runLexdraft(extract);
    EXPECT_EQ(extracted.status, 0) << extracted.err;
    // Compares order as well as content: segments follow the drawing, and the MTEXT gives two of
    // them, split at \P and freed of its font code.
    EXPECT_EQ(segmentTexts(dir.file("plan-trans1.txt")), *c.extracted);
  }
}

// Up to AC1018 a drawing without "$DWGCODEPAGE" is read in the code page given, else in
// windows-1252: the same bytes are other letters, and a translation is written in that page.
TEST(ObjectChoiceCli, TheCodePageGivenIsUsedByEveryCommand) {
  // "Привет" in windows-1251, "Ïðèâåò" in windows-1252.
  const std::string greeting = "\xCF\xF0\xE8\xE2\xE5\xF2";
  const struct {
    std::vector<std::string> flags;
    std::string extracted;  // UTF-8
    // Windows-1252 has no Cyrillic letters, so there each letter is written as a \U+ escape, such
    // as \U+041C for the first. Windows-1251 holds them as single bytes, 0xCC for the same letter.
    std::string rebuiltValue;  // "Мир" as the drawing holds it
    std::string codePageLine;
  } cases[] = {
      {{}, "\xC3\x8F\xC3\xB0\xC3\xA8\xC3\xA2\xC3\xA5\xC3\xB2", "\\U+041C\\U+0438\\U+0440",
       "Code page: windows-1252 (default)"},
      {{"--codepage", "windows-1251"},
       "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xCC\xE8\xF0",
       "Code page: windows-1251 (given)"},
      {{"--codepage", "ANSI_1251"},
       "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xCC\xE8\xF0",
       "Code page: windows-1251 (given)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePageLine);
    TempDir dir;
    const std::string drawing = dir.file("old.dxf");
    writeFile(drawing, crlfLines({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1",
                                  "AC1015", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES",
                                  "  0", "TEXT", "100", "AcDbEntity", "100", "AcDbText", "  1",
                                  greeting + " ok", "  0", "ENDSEC", "  0", "EOF"}));

    // Extraction comes first because the rebuild below needs the pair it writes; the text file is
    // replaced in between by the translation.
    std::vector<std::string> extract = {"extract"};
    extract.insert(extract.end(), c.flags.begin(), c.flags.end());
    extract.push_back(drawing);
    CliRun extracted = runLexdraft(extract);
    EXPECT_EQ(extracted.status, 0) << extracted.err;
    EXPECT_NE(extracted.out.find(c.codePageLine), std::string::npos) << extracted.out;
    // The part after the greeting is plain ASCII and reads alike in both pages.
    EXPECT_EQ(segmentTexts(dir.file("old-trans1.txt")),
              std::vector<std::string>{c.extracted + " ok"});

    std::vector<std::string> count = {"count", "--json"};
    count.insert(count.end(), c.flags.begin(), c.flags.end());
    count.push_back(drawing);
    CliRun counted = runLexdraft(count);
    EXPECT_EQ(counted.status, 0) << counted.err;
    // Both readings of the bytes are letters, so the greeting is one word and "ok" the second,
    // whatever the page.
    EXPECT_NE(counted.out.find("\"totalWords\": 2}"), std::string::npos) << counted.out;

    // The translator writes "Мир".
    writeFile(dir.file("old-trans1.txt"),
              testing::utf16le("##000001##\r\n\xD0\x9C\xD0\xB8\xD1\x80\r\n"));
    // The rebuild gets the same flags as the extraction, since its log must name the same page and
    // the translation is encoded in it.
    std::vector<std::string> rebuild = {"rebuild", "--yes"};
    rebuild.insert(rebuild.end(), c.flags.begin(), c.flags.end());
    rebuild.push_back(dir.file("old-trans1.txt"));
    CliRun rebuilt = runLexdraft(rebuild);
    EXPECT_EQ(rebuilt.status, 0) << rebuilt.err;
    EXPECT_NE(rebuilt.out.find(c.codePageLine), std::string::npos) << rebuilt.out;
    // The search includes the group code before the value and the line end after it, so the value
    // must match from end to end; a leftover " ok" would fail.
    EXPECT_NE(readFile(dir.file("old-trans.dxf")).find("\r\n  1\r\n" + c.rebuiltValue + "\r\n"),
              std::string::npos)
        << readFile(dir.file("old-trans.dxf"));
  }
}

}  // namespace
}  // namespace lexdraft
