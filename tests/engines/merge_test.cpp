#include "engines/merge.h"
#include "engines/segment_texts.h"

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
  std::vector<std::string> missing;
};

// Merges a skeleton and a text file given as UTF-8 lines (written as UTF-16LE, as extraction
// writes them) or, for the text file, as the raw bytes a CAT tool saved.
Merged merge(std::int32_t ver, const std::vector<std::string>& skeleton,
             const std::string& textBytes, const std::string& font = "",
             const CodePage& page = CodePage::windows1252(), const std::string& styleFont = "",
             FontChanges* fontChanges = nullptr) {
  TempDir dir;
  testing::writeFile(dir.file("s.txt"), utf16le(crlfLines(skeleton)));
  testing::writeFile(dir.file("t.txt"), textBytes);
  UnicodeLineReader skeletonFile(dir.file("s.txt"));
  SegmentTexts texts(dir.file("t.txt"));
  Merged merged;
  {
    AnsiLineWriter out(dir.file("out.bak"));
    merged.missing =
        mergePair(skeletonFile, texts, out,
                  MergeContext{ver, page, decodeUtf8(font), decodeUtf8(styleFont), fontChanges})
            .missing;
    out.commit();
  }
  merged.drawing = testing::readFile(dir.file("out.bak"));
  return merged;
}

Merged merge(std::int32_t ver, const std::vector<std::string>& skeleton,
             const std::vector<std::string>& text, const std::string& font = "") {
  return merge(ver, skeleton, utf16le(crlfLines(text)), font);
}

struct MergeCase {
  const char* what;
  std::int32_t ver;
  std::vector<std::string> skeleton;
  std::vector<std::string> text;
  std::string font;
  std::vector<std::string> drawing;  // expected lines, as bytes
  std::vector<std::string> missing;
};

TEST(Merge, WritesEveryLineForItsVersion) {
  const std::vector<std::string> hola = {"##000001##", "Hola"};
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
      {"plain line up to AC1018 in windows-1252: every character below U+0100 as its byte",
       1018,
       {"\xE2\x82\xAC \xC3\xA9 \xE5\xB8\x83",
        "abcd\xC2\x85"
        "efgh"},
       {},
       "",
       {"\\U+20AC \xE9 \\U+5E03",
        "abcd\x85"
        "efgh"},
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
      {"lines above the first identifier are no text; lines under one are joined",
       1015,
       {"##000001##", "##000002##"},
       {"note", "##000001##", "A", "", "added by the translator", "##000002##", "B"},
       "",
       {"A  added by the translator", "B"},
       {}},
      {"found wherever it stands",
       1015,
       {"##000002##", "##000001##"},
       {"##000001##", "A", "##000002##", "B"},
       "",
       {"B", "A"},
       {}},
      {"a deleted entry loses only itself",
       1015,
       {"##000001##", "##000002##", "##000003##"},
       {"##000001##", "A", "##000003##", "C"},
       "",
       {"A", "", "C"},
       {"##000002##"}},
      {"a deleted text line loses only its own segment",
       1015,
       {"##000001##", "##000002##", "##000003##"},
       {"##000001##", "##000002##", "B", "##000003##", "C"},
       "",
       {"", "B", "C"},
       {"##000001##"}},
      {"a repeated identifier gets its text each time",
       1015,
       {"##000001####000001##", "##000002##"},
       {"##000001##", "A", "##000002##", "B"},
       "",
       {"AA", "B"},
       {}},
      {"a repeated identifier at the end of the text file too",
       1015,
       {"##000001####000001##"},
       hola,
       "",
       {"HolaHola"},
       {}},
  };
  for (const MergeCase& c : cases) {
    Merged merged = merge(c.ver, c.skeleton, c.text, c.font);
    EXPECT_EQ(merged.drawing, crlfLines(c.drawing)) << c.what;
    EXPECT_EQ(merged.missing, c.missing) << c.what;
  }
}

TEST(Merge, ReplacesFontCodesOnMarkerLines) {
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
      {"an SHX code (upper-case F) becomes a code of the new font",
       1015,
       {"{\\Fsimplex.shx,gbcbig.shx;##000001##}\\FArial|c0;##000002##"},
       text,
       "SimSun",
       {"{\\fSimSun;Hola}\\fSimSun|c0;Adios"},
       {}},
      {"an escaped backslash before F starts no code",
       1015,
       {"\\\\Fx;##000001##\\\\\\Fy;"},
       text,
       "SimSun",
       {"\\\\Fx;Hola\\\\\\fSimSun;"},
       {}},
      {"no font: SHX codes stay",
       1015,
       {"\\Fsimplex.shx;##000001##"},
       text,
       "",
       {"\\Fsimplex.shx;Hola"},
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

struct CodePageCase {
  const char* page;
  std::vector<std::string> skeleton;
  std::vector<std::string> text;
  std::vector<std::string> drawing;
};

TEST(Merge, WritesOlderDrawingsInTheirCodePage) {
  const CodePageCase cases[] = {
      {"windows-1251",
       {"\xD0\xA1\xD0\xBB\xD0\xBE\xD0\xB9", "##000001##"},   // Слой
       {"##000001##", "\xD0\x9F\xD1\x80\xD0\xB8 \xC3\xA9"},  // При é
       {"\xD1\xEB\xEE\xE9", "\xCF\xF0\xE8 \\U+00E9"}},
      {"windows-1250", {"\xC4\x85 \xC2\xB9"}, {}, {"\xB9 \\U+00B9"}},  // ą ¹
      {"windows-936",
       {"{\\fSimSun;##000001##}"},
       {"##000001##", "\xE4\xB8\xAD\xE6\x96\x87 \xC3\xA9 \xE0\xB8\x81"},  // 中文 é ก
       {"{\\fSimSun;\xD6\xD0\xCE\xC4 \xA8\xA6 \\U+0E01}"}},
      // Second bytes that are backslashes stay part of their characters.
      {"windows-932",
       {"\xE8\xA1\xA8", "##000001##"},
       {"##000001##", "\xE8\xA1\xA8\xE3\x82\xBD\\P"},  // 表ソ\P
       {"\x95\x5C", "\x95\x5C\x83\x5C\\P"}},
      {"windows-949",
       {"##000001##"},
       {"##000001##", "\xED\x95\x9C\xE0\xB8\x81"},  // 한ก
       {"\xC7\xD1\\U+0E01"}},
      {"windows-950",
       {"##000001##"},
       {"##000001##", "\xE4\xB8\xAD\xED\x95\x9C"},  // 中한
       {"\xA4\xA4\\U+D55C"}},
  };
  for (const CodePageCase& c : cases) {
    Merged merged = merge(1015, c.skeleton, utf16le(crlfLines(c.text)), "", CodePage::open(c.page));
    EXPECT_EQ(merged.drawing, crlfLines(c.drawing)) << c.page;
  }
}

TEST(Merge, GivesTextStylesTheNewFontFileAndCountsFontChanges) {
  const std::vector<std::string> skeleton = {
      "  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "STYLE", " 70", "     3",
      // A plain style with a big font.
      "  0", "STYLE", "  2", "Standard", " 70", "     0", "  3", "txt", "  4", "gbcbig.shx",
      // A shape file: complex line types need it.
      "  0", "STYLE", "  2", " ", " 70", "     1", "  3", "ltypeshp.shx", "  4", " ",
      // Font values extracted as segments (all objects chosen).
      "  0", "STYLE", "  2", "Notes", " 70", "    64", "  3", "##000001##", "  4", "##000002##",
      "  0", "ENDTAB", "  0", "DIMSTYLE", "  3", "mm", "  4", "in", "  0", "MTEXT", "  1",
      "{\\Fsimplex.shx,gbcbig.shx;##000003##}"};
  const std::vector<std::string> text = {"##000001##",  "romans.shx", "##000002##",
                                         "bigfont.shx", "##000003##", "\xE4\xB8\xAD"};
  std::vector<std::string> expected = skeleton;
  expected[17] = "simsun.ttc";
  expected[19] = "";
  expected[23] = "";
  expected[29] = "";
  expected[37] = "simsun.ttc";
  expected[39] = "";
  expected[51] = "{\\fSimSun;\xD6\xD0}";
  FontChanges changes;
  Merged merged = merge(1015, skeleton, utf16le(crlfLines(text)), "SimSun",
                        CodePage::open("windows-936"), "simsun.ttc", &changes);
  EXPECT_EQ(merged.drawing, crlfLines(expected));
  EXPECT_TRUE(merged.missing.empty());
  EXPECT_EQ(changes.textStyles, 2u);
  EXPECT_EQ(changes.fontCodes, 1u);

  // Without a style font file the styles stay; the inline codes still count.
  FontChanges codesOnly;
  merged = merge(1015, skeleton, utf16le(crlfLines(text)), "SimSun", CodePage::open("windows-936"),
                 "", &codesOnly);
  expected[17] = "txt";
  expected[19] = "gbcbig.shx";
  expected[37] = "romans.shx";
  expected[39] = "bigfont.shx";
  EXPECT_EQ(merged.drawing, crlfLines(expected));
  EXPECT_EQ(codesOnly.textStyles, 0u);
  EXPECT_EQ(codesOnly.fontCodes, 1u);
}

TEST(Merge, ReadsTextFilesInTheEncodingsCatToolsSave) {
  const std::string text = "##000001##\r\n\xC3\x89tage \xE4\xB8\xAD\r\n";
  std::string utf16be = "\xFE\xFF";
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
    Merged merged = merge(1021, {"##000001##"}, bytes);
    EXPECT_EQ(merged.drawing, "\xC3\x89tage \xE4\xB8\xAD\r\n") << what;
    EXPECT_TRUE(merged.missing.empty()) << what;
  }
}

TEST(Merge, IdentifierOnTheLastLineOfTheTextFileHasNoText) {
  Merged merged = merge(1015, {"a", "##000001##", "##000002##"},
                        std::vector<std::string>{"##000001##", "A", "##000002##"});
  EXPECT_EQ(merged.drawing, crlfLines({"a", "A", ""}));
  EXPECT_EQ(merged.missing, std::vector<std::string>{"##000002##"});
}

}  // namespace
}  // namespace lexdraft
