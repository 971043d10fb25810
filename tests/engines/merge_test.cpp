/*
 * Runs mergePair on small skeleton and text-file pairs and checks both of its results: the bytes
 * of the drawing it writes and the list of identifiers it returns as missing. The inputs pass
 * through real files in a temporary directory, so decoding on the way in and encoding on the way
 * out are tested along with the merge. Tables of cases go through the merge helpers, which write
 * the inputs, commit the output and read it back. The last test calls mergePair directly, because
 * it expects an Error that names the text file and a line in it.
 */
#include "engines/merge.h"

#include <gtest/gtest.h>

#include "foundations/error.h"
#include "foundations/utf8.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::crlfLines;
using testing::TempDir;
using testing::utf16le;

struct Merged {
  std::string drawing;  // the intermediate drawing's bytes
  // Whole identifiers, hash marks included, in the order the skeleton asks for them.
  std::vector<std::string> missing;
};

// Merges a skeleton and a text file given as UTF-8 lines (written as UTF-16LE, as extraction
// writes them) or, for the text file, as the raw bytes a CAT tool saved.
Merged merge(std::int32_t ver, const std::vector<std::string>& skeleton,
             const std::string& textBytes, const std::string& font = "") {
  TempDir dir;
  testing::writeFile(dir.file("s.txt"), utf16le(crlfLines(skeleton)));
  testing::writeFile(dir.file("t.txt"), textBytes);
  UnicodeLineReader skeletonFile(dir.file("s.txt"));
  UnicodeLineReader textFile(dir.file("t.txt"));
  Merged merged;
  {
    // The writer lives in its own block so that it is committed and destroyed before out.bak is
    // read back; merged is declared outside to outlast it.
    AnsiLineWriter out(dir.file("out.bak"));
    // The code page is the same for all the cases, so expected ANSI bytes are windows-1252: the
    // euro sign is 80 and e acute is E9. An empty font turns font replacement off.
    merged.missing = mergePair(skeletonFile, textFile, out,
                               MergeContext{ver, CodePage::windows1252(), decodeUtf8(font)});
    out.commit();
  }
  merged.drawing = testing::readFile(dir.file("out.bak"));
  return merged;
}

// For cases where the encoding of the text file doesn't matter: the lines become UTF-16LE bytes
// and go to the overload above.
Merged merge(std::int32_t ver, const std::vector<std::string>& skeleton,
             const std::vector<std::string>& text, const std::string& font = "") {
  return merge(ver, skeleton, utf16le(crlfLines(text)), font);
}

struct MergeCase {
  const char* what;
  // Decides the encoding: the cases pin 1018 as still ANSI with \U+ escapes and 1019 as already
  // UTF-8.
  std::int32_t ver;
  std::vector<std::string> skeleton;
  std::vector<std::string> text;
  std::string font;
  // At 1018 and below these are not UTF-8: a lone E9 byte stands for e acute.
  std::vector<std::string> drawing;  // expected lines, as bytes
  std::vector<std::string> missing;
};

// The text file is read forward only, which explains the rows about lost entries. With entries 1
// and 3 left, the search for 2 runs past 3 to the end, so 2 and 3 are both reported. With the text
// line of 1 deleted, the line "##000002##" is taken as its text, and the searches for 2 and then 3
// find nothing. A repeat of the identifier just filled adds no text and uses up no lines, so B is
// still found afterwards; it is reported only if the text file is already at its end.
TEST(Merge, WritesEveryLineForItsVersion) {
  // Ends right after its one text, which is what gets the repeated identifier in the last row
  // reported.
  const std::vector<std::string> hola = {"##000001##", "Hola"};
  // An identifier is ten characters: two hashes, a digit, five characters of whatever kind, two
  // hashes. So "##1abcde##" counts, while "##0000##", with eight, and "##A##B##", with no digit
  // after the hashes, stay text.
  const MergeCase cases[] = {
      {"worked example",
       1015,
       {"{\\fArial|b0|i0;##000001##}"},
       hola,
       "SimSun",
       {"{\\fSimSun|b0|i0;Hola}"},
       {}},
      {"empty skeleton", 1015, {}, hola, "", {}, {}},
      {"one space and empty lines are empty drawing lines",
       1015,
       {" ", "", "x"},
       {},
       "",
       {"", "", "x"},
       {}},
      {"a one-space drawing line comes back", 1021, {"\\U+0020", " "}, {}, "", {" ", ""}, {}},
      {"segment above U+00FF escaped up to AC1018",
       1015,
       {"##000001##"},
       {"##000001##", "\xE4\xB8\xAD \xC3\xA9"},
       "",
       {"\\U+4E2D \xE9"},
       {}},
      {"segment as UTF-8 above AC1018",
       1021,
       {"##000001##"},
       {"##000001##", "\xE4\xB8\xAD \xC3\xA9"},
       "",
       {"\xE4\xB8\xAD \xC3\xA9"},
       {}},
      {"plain line up to AC1018: escapeNonLatin1Characters bytes",
       1018,
       {"\xE2\x82\xAC \xC3\xA9 \xE5\xB8\x83"},
       {},
       "",
       {"\\U+20AC \xE9 \\U+5E03"},
       {}},
      {"plain line above AC1018: no escapes (layer names stay readable)",
       1019,
       {"\xE5\xB8\x83\xE5\xB1\x80", "\xF0\x9F\x98\x80"},
       {},
       "",
       {"\xE5\xB8\x83\xE5\xB1\x80", "\xF0\x9F\x98\x80"},
       {}},
      {"marker line characters: ANSI, not escaped",
       1015,
       {"\xE2\x82\xAC##000001##\xC3\xA9"},
       hola,
       "",
       {"\x80Hola\xE9"},
       {}},
      {"marker line keeps a surrogate pair whole (UTF-8)",
       1021,
       {"\xF0\x9F\x98\x80##000001##"},
       hola,
       "",
       {"\xF0\x9F\x98\x80Hola"},
       {}},
      {"marker line keeps a surrogate pair whole (ANSI: one ?)",
       1015,
       {"\xF0\x9F\x98\x80##000001##"},
       hola,
       "",
       {"?Hola"},
       {}},
      {"surrogate pair whole under font replacement",
       1021,
       {"\xF0\x9F\x98\x80##000001##"},
       hola,
       "SimSun",
       {"\xF0\x9F\x98\x80Hola"},
       {}},
      {"identifier line with coordinates",
       1015,
       {"##000002##"},
       {"##000002##(5.5,8,0)", "Text"},
       "",
       {"Text"},
       {}},
      {"first digit 9", 1015, {"##900001##"}, {"##900001##", "Nine"}, "", {"Nine"}, {}},
      {"digit and five unexamined characters",
       1015,
       {"a##1abcde##b"},
       {"##1abcde##", "X"},
       "",
       {"aXb"},
       {}},
      {"same, without its line: reported", 1015, {"a##1abcde##b"}, {}, "", {"ab"}, {"##1abcde##"}},
      {"## without a digit is text", 1015, {"Layer##A##B##"}, hola, "", {"Layer##A##B##"}, {}},
      {"ten characters needed", 1015, {"##0000##"}, hola, "", {"##0000##"}, {}},
      {"empty segment text: nothing, no report",
       1015,
       {"[##000001##]"},
       {"##000001##", ""},
       "",
       {"[]"},
       {}},
      {"several identifiers on one line",
       1015,
       {"##000001##\\P##000002##"},
       {"##000001##", "A", "##000002##", "B"},
       "",
       {"A\\PB"},
       {}},
      {"lines between entries are skipped",
       1015,
       {"##000001##", "##000002##"},
       {"note", "##000001##", "A", "", "added by the translator", "##000002##", "B"},
       "",
       {"A", "B"},
       {}},
      {"forward only: an earlier identifier after a later one is lost",
       1015,
       {"##000002##", "##000001##"},
       {"##000001##", "A", "##000002##", "B"},
       "",
       {"B", ""},
       {"##000001##"}},
      {"a deleted entry loses it and every later one",
       1015,
       {"##000001##", "##000002##", "##000003##"},
       {"##000001##", "A", "##000003##", "C"},
       "",
       {"A", "", ""},
       {"##000002##", "##000003##"}},
      {"a deleted text line: the next identifier line becomes the text",
       1015,
       {"##000001##", "##000002##", "##000003##"},
       {"##000001##", "##000002##", "B", "##000003##", "C"},
       "",
       {"##000002##", "", ""},
       {"##000002##", "##000003##"}},
      {"repeated identifier, text file not at its end: no text, no report",
       1015,
       {"##000001####000001##", "##000002##"},
       {"##000001##", "A", "##000002##", "B"},
       "",
       {"A", "B"},
       {}},
      {"repeated identifier at the end of the text file: reported",
       1015,
       {"##000001####000001##"},
       hola,
       "",
       {"Hola"},
       {"##000001##"}},
  };
  for (const MergeCase& c : cases) {
    Merged merged = merge(c.ver, c.skeleton, c.text, c.font);
    EXPECT_EQ(merged.drawing, crlfLines(c.drawing)) << c.what;
    // Compared whole, so an unexpected report fails a case just as a lost one does.
    EXPECT_EQ(merged.missing, c.missing) << c.what;
  }
}

// A font name runs up to "|", ";" or a backslash, and the state of an unclosed name carries over
// between marker lines. In that row "\fAri" becomes "\fSimSun" at once, the plain line between is
// left alone, and the next marker line drops "al" from "al|b1;", leaving "|b1;".
TEST(Merge, ReplacesFontCodesOnMarkerLines) {
  // Rows that use just the first entry still expect nothing missing: an entry the skeleton doesn't
  // ask for is not reported.
  const std::vector<std::string> text = {"##000001##", "Hola", "##000002##", "Adios"};
  const MergeCase cases[] = {
      {"several codes on one line",
       1015,
       {"{\\fArial|b0;##000001##}{\\fTimes New Roman;##000002##}"},
       text,
       "SimSun",
       {"{\\fSimSun|b0;Hola}{\\fSimSun;Adios}"},
       {}},
      {"empty name loses its options",
       1015,
       {"\\f|b0;##000001##"},
       text,
       "SimSun",
       {"\\fSimSun;Hola"},
       {}},
      {"upper-case F is no font code",
       1015,
       {"\\FArial;##000001##"},
       text,
       "SimSun",
       {"\\FArial;Hola"},
       {}},
      {"a backslash ends a name and starts the next code",
       1015,
       {"\\fArial\\fTimes;##000001##"},
       text,
       "SimSun",
       {"\\fSimSun\\fSimSun;Hola"},
       {}},
      {"an unclosed name goes on being dropped on the next marker line",
       1015,
       {"##000001##{\\fAri", "plain \\fArial;", "al|b1;##000002##"},
       text,
       "SimSun",
       {"Hola{\\fSimSun", "plain \\fArial;", "|b1;Adios"},
       {}},
      {"lines without ## keep their font codes",
       1015,
       {"{\\fArial;x}"},
       text,
       "SimSun",
       {"{\\fArial;x}"},
       {}},
      {"no font: codes stay",
       1015,
       {"{\\fArial|b0;##000001##}"},
       text,
       "",
       {"{\\fArial|b0;Hola}"},
       {}},
      {"the font is encoded for the version",
       1021,
       {"{\\fArial;##000001##}"},
       text,
       "\xE5\xAE\x8B\xE4\xBD\x93",
       {"{\\f\xE5\xAE\x8B\xE4\xBD\x93;Hola}"},
       {}},
      {"segment texts are not font-replaced",
       1015,
       {"##000001##"},
       {"##000001##", "\\fArial;x"},
       "SimSun",
       {"\\fArial;x"},
       {}},
  };
  for (const MergeCase& c : cases) {
    Merged merged = merge(c.ver, c.skeleton, c.text, c.font);
    EXPECT_EQ(merged.drawing, crlfLines(c.drawing)) << c.what;
    EXPECT_EQ(merged.missing, c.missing) << c.what;
  }
}

TEST(Merge, ReadsTextFilesInTheEncodingsCatToolsSave) {
  const std::string text = "##000001##\r\n\xC3\x89tage \xE4\xB8\xAD\r\n";
  std::string utf16be = "\xFE\xFF";
  // Goes by UTF-16 code units, high byte first: U+4E2D is written as 4E 2D.
  for (char16_t u : decodeUtf8(text)) {
    utf16be.push_back(static_cast<char>(u >> 8));
    utf16be.push_back(static_cast<char>(u & 0xFF));
  }
  const std::pair<const char*, std::string> saves[] = {
      {"UTF-16LE with BOM", utf16le(text)}, {"UTF-16LE without BOM", utf16le(text, false)},
      {"UTF-16BE with BOM", utf16be},       {"UTF-8 with BOM", "\xEF\xBB\xBF" + text},
      {"UTF-8 without BOM", text},
  };
  for (const auto& [what, bytes] : saves) {
    // Version 1021 writes UTF-8, so the expected line equals the source text whatever encoding it
    // was read from; at 1018 the Chinese character would come out as \U+4E2D.
    Merged merged = merge(1021, {"##000001##"}, bytes);
    EXPECT_EQ(merged.drawing, "\xC3\x89tage \xE4\xB8\xAD\r\n") << what;
    EXPECT_TRUE(merged.missing.empty()) << what;
  }
}

// An identifier line with no line after it is an error, unlike an identifier that is not found,
// which is merely reported as missing.
TEST(Merge, IdentifierOnTheLastLineOfTheTextFileFails) {
  TempDir dir;
  testing::writeFile(dir.file("s.txt"), utf16le(crlfLines({"a", "##000001##", "##000002##"})));
  testing::writeFile(dir.file("t.txt"), utf16le(crlfLines({"##000001##", "A", "##000002##"})));
  UnicodeLineReader skeleton(dir.file("s.txt"));
  UnicodeLineReader textFile(dir.file("t.txt"));
  AnsiLineWriter out(dir.file("out.bak"));
  try {
    mergePair(skeleton, textFile, out, MergeContext{1015, CodePage::windows1252(), u""});
    // Reached only if mergePair returns normally; without it the test would pass when no error is
    // thrown.
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.file(), dir.file("t.txt"));
    // Lines count from 1: this is the identifier's own line, the last in the text file.
    EXPECT_EQ(e.line(), 3u);
    EXPECT_NE(e.cause().find("##000002##"), std::string::npos) << e.cause();
  }
}

}  // namespace
}  // namespace lexdraft
