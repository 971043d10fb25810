// The files as other programs see them: the OASIS schemas of XLIFF 2.1 (xmllint) and the
// Translate Toolkit's XLIFF 1.2 reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/test_support.h"
#include "engines/xliff_writer.h"
#include "xliff_test_support.h"

namespace lexdraft {
namespace {

using testing::readFile;
using testing::TempDir;

// parent_path drops the last component of the corpus path, so a corpus in /t/corpus puts the
// schema in /t/xliff/xliff-2.1. A trailing slash in LEXDRAFT_CORPUS would leave the path one
// folder too deep.
const std::filesystem::path kSchema =
    std::filesystem::path(LEXDRAFT_CORPUS).parent_path() / "xliff" / "xliff-2.1" /
    "xliff_core_2.0.xsd";

// The tests below hold counts and literals taken from this list: the five units, the text the
// toolkit prints, OmegaT's targets for units 2 and 3. A change here needs the same change there.
// Unit 4 closes a brace that was never opened, then opens one that is never closed.
std::vector<Unit> units() {
  return {
      {1, {text("Plain <text> & more")}, {u"TEXT", u"0", u"2F", std::nullopt}},
      {2,
       {code("{\\fArial|b0|i0;\\C1;"), text("red "), code("}\\P{\\H2x;"), text("tall"),
        code("}")},
       {u"MTEXT", u"Walls", u"1A0", u"12.5,3,0"}},
      {3, {text("图纸 😀 "), code("\\P"), Piece::text(u"bell\u0007\u001Fend\r")}, {}},
      {4, {text("a "), code("}"), text(" b "), code("{\\C2;"), text(" c")}, {}},
      {5, {text("x"), code("\\~\\S1/2;"), text("y")}, {u"ATTRIB", u"", u"", std::nullopt}},
  };
}

// Runs a command with its output in a file; the exit status and the output.
std::pair<int, std::string> run(const std::string& command, const TempDir& dir) {
  const std::string output = dir.file("output.txt");
  // Stderr is captured too, since xmllint prints its verdict there. On POSIX the value is a wait
  // status, not the bare exit code (exit 1 reads as 256 on Linux), so callers only compare it with
  // 0.
  int status = std::system((command + " > '" + output + "' 2>&1").c_str());
  return {status, readFile(output)};
}

// The shell looks the program up without starting it, so a test can skip cheaply.
bool have(const std::string& program) {
  return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

// The path may be read only after finish has put the file in place, and only while dir lives.
std::string write(const TempDir& dir, XliffVersion version, const std::vector<Unit>& list) {
  const std::string path = dir.file("plan.xlf");
  XliffWriter writer(version, path, {"en", "plan.dxf", "plan-trans2.txt"});
  for (const Unit& unit : list) writer.writeUnit(unit);
  writer.finish();
  return path;
}

// Every kind of code, characters XML cannot hold, notes, and a file without units, all valid
// against the core schema; offline, from the local copies of the schemas.
TEST(XliffTools, XliffTwoOneOutputValidatesAgainstTheSchema) {
  if (!have("xmllint")) GTEST_SKIP() << "xmllint is not installed (Debian libxml2-utils)";
  if (!std::filesystem::exists(kSchema)) GTEST_SKIP() << "no XLIFF schemas at " << kSchema;
  for (const auto& list : {units(), std::vector<Unit>{}}) {
    TempDir dir;
    const std::string path = write(dir, XliffVersion::V2_1, list);
    auto [status, output] =
        run("xmllint --noout --nonet --schema '" + kSchema.string() + "' '" + path + "'", dir);
    EXPECT_EQ(status, 0) << output << readFile(path);
    // A failing file is reported as "fails to validate", which lacks the final "s", so this search
    // cannot match it.
    EXPECT_NE(output.find("validates"), std::string::npos) << output;
  }
}

// The Translate Toolkit finds every unit with its id, its source text (inline codes shown as
// their native content) and its notes.
TEST(XliffTools, TranslateToolkitReadsXliffOnePointTwoOutput) {
  // A module and not a program is needed, so have() would not do: the import itself is tried, with
  // the same interpreter that runs the script below.
  if (std::system("/usr/bin/python3 -c 'import translate.storage.xliff' > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "the Translate Toolkit is not installed (Debian python3-translate)";
  TempDir dir;
  const std::string path = write(dir, XliffVersion::V1_2, units());
  const std::string script = dir.file("read.py");
  // The id is cut after its last \x04, which drops whatever the toolkit puts in front of it. repr
  // keeps line feeds inside notes on one output line.
  testing::writeFile(script,
                     "import sys\n"
                     "from translate.storage import xliff\n"
                     "store = xliff.xlifffile.parsefile(sys.argv[1])\n"
                     "units = [u for u in store.units if not u.isheader()]\n"
                     "print(len(units))\n"
                     "for u in units:\n"
                     "    print(u.getid().split('\\x04')[-1], repr(u.source), repr(u.target), repr(u.getnotes()))\n");
  auto [status, output] = run("/usr/bin/python3 '" + script + "' '" + path + "'", dir);
  ASSERT_EQ(status, 0) << output;
  // Backslashes are doubled by repr and again by the C++ literal, so \C1 stands here as four
  // backslashes and C1. Unit 5 has an empty layer and handle, and neither gives a note.
  EXPECT_EQ(output,
            "5\n"
            "1 'Plain <text> & more' 'Plain <text> & more' "
            "'Object: TEXT\\nLayer: 0\\nHandle: 2F'\n"
            "2 '{\\\\fArial|b0|i0;\\\\C1;red }\\\\P{\\\\H2x;tall}' "
            "'{\\\\fArial|b0|i0;\\\\C1;red }\\\\P{\\\\H2x;tall}' "
            "'Object: MTEXT\\nLayer: Walls\\nHandle: 1A0\\nInsertion point: 12.5,3,0'\n"
            "3 '图纸 😀 \\\\Pbell\\\\U+0007\\\\U+001Fend\\\\U+000D' "
            "'图纸 😀 \\\\Pbell\\\\U+0007\\\\U+001Fend\\\\U+000D' ''\n"
            "4 'a } b {\\\\C2; c' 'a } b {\\\\C2; c' ''\n"
            "5 'x\\\\~\\\\S1/2;y' 'x\\\\~\\\\S1/2;y' 'Object: ATTRIB'\n")
      << readFile(path);
}

// __DEFAULT__ selects OmegaT's standard folders, which the test creates beside this file. With
// remove_tags false the inline codes stay in the segments as tags.
const char* kOmegatProject =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<omegat><project version=\"1.0\">"
    "<source_dir>__DEFAULT__</source_dir><target_dir>__DEFAULT__</target_dir>"
    "<tm_dir>__DEFAULT__</tm_dir><glossary_dir>__DEFAULT__</glossary_dir>"
    "<glossary_file>__DEFAULT__</glossary_file><dictionary_dir>__DEFAULT__</dictionary_dir>"
    "<source_lang>EN-US</source_lang><target_lang>DE-DE</target_lang>"
    "<source_tok>org.omegat.tokenizer.LuceneEnglishTokenizer</source_tok>"
    "<target_tok>org.omegat.tokenizer.LuceneGermanTokenizer</target_tok>"
    "<sentence_seg>true</sentence_seg>"
    "<support_default_translations>true</support_default_translations>"
    "<remove_tags>false</remove_tags></project></omegat>\n";

// OmegaT 3.6 in console mode: it lists every unit's segments with their tags, and a translation
// memory that puts "DE " before each segment gives targets whose codes all survive.
TEST(XliffTools, OmegatTranslatesXliffOnePointTwoOutput) {
  if (!have("omegat")) GTEST_SKIP() << "OmegaT is not installed (Debian omegat)";
  TempDir dir;
  const std::filesystem::path project = dir.path() / "project";
  for (const char* folder : {"source", "target", "tm/auto", "omegat", "glossary", "dictionary"})
    std::filesystem::create_directories(project / folder);
  testing::writeFile((project / "omegat.project").string(), kOmegatProject);
  const std::vector<Unit> list = units();
  {
    XliffWriter writer(XliffVersion::V1_2, (project / "source" / "plan.xlf").string(),
                       {"en", "plan.dxf", "plan-trans2.txt"});
    for (const Unit& unit : list) writer.writeUnit(unit);
    writer.finish();
  }
  // A configuration folder of its own keeps the user's OmegaT settings from changing the result.
  const std::string omegat = "omegat '" + project.string() + "' --config-dir='" +
                             dir.file("config") + "' ";
  const std::string memory = dir.file("memory.tmx");
  // The type "equal" makes each translation a copy of its source, tags included, so only the
  // prefix has to be added.
  auto [made, madeLog] = run(omegat + "--mode=console-createpseudotranslatetmx --pseudotranslatetmx='" +
                                 memory + "' --pseudotranslatetype=equal",
                             dir);
  ASSERT_EQ(made, 0) << madeLog;
  std::string tmx = readFile(memory);
  // Targets follow their source in each <tu>: every second <seg> is a translation.
  int segments = 0;
  // The search resumes after the "<seg>" just found, so no segment is counted twice. Counting from
  // 0, segments 1, 3, 5, 7 and 9 are the translations that get "DE ".
  for (std::size_t at = tmx.find("<seg>"); at != std::string::npos; at = tmx.find("<seg>", at)) {
    at += 5;
    if (segments++ % 2 == 1) tmx.insert(at, "DE ");
  }
  // One source and one target for each of the five units: a unit split into sentences would raise
  // the count.
  EXPECT_EQ(segments, 2 * 5) << tmx;
  // OmegaT applies memories in tm/auto without asking, which lets the console run translate with
  // nobody there to accept matches.
  testing::writeFile((project / "tm" / "auto" / "de.tmx").string(), tmx);
  auto [translated, translateLog] = run(omegat + "--mode=console-translate", dir);
  ASSERT_EQ(translated, 0) << translateLog;

  XliffDocument read = readXliff((project / "target" / "plan.xlf").string());
  ASSERT_EQ(read.units.size(), list.size());
  for (const Unit& unit : list) {
    SCOPED_TRACE("unit " + std::to_string(unit.id));
    const TranslatedUnit& back = read.units.at(unit.id);
    EXPECT_EQ(back.status, TargetStatus::Present);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(back.problems.empty()) << describe(back.problems.front());
    // The prefix may be a piece of its own or merged into the first text, so it is looked for in
    // the joined content.
    std::u16string all;
    for (const Piece& piece : back.target) all += piece.content;
    EXPECT_NE(all.find(u"DE "), std::u16string::npos);
  }
  EXPECT_EQ(read.units.at(2).target,
            (std::vector<Piece>{text("DE "), code("{\\fArial|b0|i0;\\C1;"), text("red "),
                                code("}\\P{\\H2x;"), text("tall"), code("}")}));
  // The prefix joins the leading text into one piece, and the controls, written as codes, are
  // characters of the text again.
  EXPECT_EQ(read.units.at(3).target,
            (std::vector<Piece>{text("DE 图纸 😀 "), code("\\P"),
                                Piece::text(u"bell\u0007\u001Fend\r")}));
}

}  // namespace
}  // namespace lexdraft
