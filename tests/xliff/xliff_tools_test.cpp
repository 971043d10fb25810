// The files as other programs see them: the OASIS schemas of XLIFF 2.1 (xmllint) and the
// Translate Toolkit's XLIFF 1.2 reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/test_support.h"
#include "xliff/xliff_writer.h"
#include "xliff_test_support.h"

namespace lexdraft {
namespace {

using testing::readFile;
using testing::TempDir;

const std::filesystem::path kSchema =
    std::filesystem::path(LEXDRAFT_CORPUS).parent_path() / "xliff" / "xliff-2.1" /
    "xliff_core_2.0.xsd";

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
  int status = std::system((command + " > '" + output + "' 2>&1").c_str());
  return {status, readFile(output)};
}

bool have(const std::string& program) {
  return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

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
    EXPECT_NE(output.find("validates"), std::string::npos) << output;
  }
}

// The Translate Toolkit finds every unit with its id, its source text (inline codes shown as
// their native content) and its notes.
TEST(XliffTools, TranslateToolkitReadsXliffOnePointTwoOutput) {
  if (std::system("/usr/bin/python3 -c 'import translate.storage.xliff' > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "the Translate Toolkit is not installed (Debian python3-translate)";
  TempDir dir;
  const std::string path = write(dir, XliffVersion::V1_2, units());
  const std::string script = dir.file("read.py");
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
  EXPECT_EQ(output,
            "5\n"
            "1 'Plain <text> & more' 'Plain <text> & more' "
            "'Object: TEXT\\nLayer: 0\\nHandle: 2F'\n"
            "2 '{\\\\fArial|b0|i0;\\\\C1;red }\\\\P{\\\\H2x;tall}' "
            "'{\\\\fArial|b0|i0;\\\\C1;red }\\\\P{\\\\H2x;tall}' "
            "'Object: MTEXT\\nLayer: Walls\\nHandle: 1A0\\nInsertion point: 12.5,3,0'\n"
            "3 '图纸 😀 \\\\Pbell\\\\U+0007\\\\U+001Fend\\r' '图纸 😀 \\\\Pbell\\\\U+0007\\\\U+001Fend\\r' ''\n"
            "4 'a } b {\\\\C2; c' 'a } b {\\\\C2; c' ''\n"
            "5 'x\\\\~\\\\S1/2;y' 'x\\\\~\\\\S1/2;y' 'Object: ATTRIB'\n")
      << readFile(path);
}

}  // namespace
}  // namespace lexdraft
