// "lexdraft rebuild", run in-process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "cli/cli.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::crlfLines;
using testing::TempDir;
using testing::utf16le;

using testing::CliRun;

// The arguments are taken by value so that the command name can be put in front without touching
// the caller's list. By default the run is not interactive, so a question gets no answer; input
// holds what the user would type.
CliRun rebuild(std::vector<std::string> args, bool interactive = false,
               const std::string& input = "") {
  args.insert(args.begin(), "rebuild");
  return testing::runLexdraft(args, interactive, input);
}

// Four lines that open the skeletons built from it. Tests that change a skeleton by index count
// from here: the first line after the header is index 4.
const std::vector<std::string> kHeader = {"  9", "$DWGCODEPAGE", "  3", "ANSI_1252"};

// Pads to six digits, so 7 gives ##000007##. The buffer holds every int: at most 11 characters for
// the number, four # signs and the closing NUL make 16.
std::string identifier(int n) {
  char id[16];
  std::snprintf(id, sizeof id, "##%06d##", n);
  return id;
}

// Writes a skeleton with one MTEXT value that holds two segments, the first inside an inline font
// code. The text lines are written as given, so a test can leave out or misname an identifier.
// Both files are UTF-16LE and lie side by side, which is how rebuild finds the second from the
// name of the first.
void writePair(const TempDir& dir, const std::vector<std::string>& text) {
  std::vector<std::string> skeleton = kHeader;
  for (const char* line : {"AcDbMText", "  1", "{\\fArial;##000001##}##000002##", "  0", "EOF"})
    skeleton.push_back(line);
  testing::writeFile(dir.file("plan-trans1.txt"), utf16le(crlfLines(text)));
  testing::writeFile(dir.file("plan-trans2.txt"), utf16le(crlfLines(skeleton)));
}

TEST(RebuildCli, RebuildsWithTheReplacementFont) {
  TempDir dir;
  writePair(dir, {"##000001##", "Hola", "##000002##", "!"});
  const std::string textFile = dir.file("plan-trans1.txt");
  CliRun run = rebuild({"--font", "SimSun", textFile});
  EXPECT_EQ(run.status, 0) << run.err;
  // The whole report is compared, not a fragment, so any change of wording, order or line breaks
  // shows here.
  EXPECT_EQ(run.out, "Joining DXF From Files:\n" + textFile + "\n" + dir.file("plan-trans2.txt") +
                         "\nTarget file:\n" + dir.file("plan-trans.dxf") +
                         " - Use this with AutoCAD or Compatible Software to finalize editing\n"
                         "Code page: windows-1252 (from the drawing)\n"
                         "Font codes changed: 1, text styles changed: 0\n"
                         "DXF File successfully created!\n\n");
  EXPECT_EQ(run.err, "");
  // The value {\fArial;##000001##}##000002## becomes {\fSimSun;Hola}!. The font name is replaced
  // inside the code and each identifier gives way to its text; the other lines pass through
  // unchanged.
  EXPECT_EQ(testing::readFile(dir.file("plan-trans.dxf")),
            crlfLines({"  9", "$DWGCODEPAGE", "  3", "ANSI_1252", "AcDbMText", "  1",
                       "{\\fSimSun;Hola}!", "  0", "EOF"}));
}

TEST(RebuildCli, StyleFontGivesEveryTextStyleTheFile) {
  TempDir dir;
  std::vector<std::string> skeleton = kHeader;
  for (const char* line :
       {"  0", "STYLE", "  2", "Standard", " 70", "0", "  3", "txt", "  4", "gbcbig.shx", "  0",
        "MTEXT", "  1", "{\\Fsimplex.shx;##000001##}", "  0", "EOF"})
    skeleton.push_back(line);
  testing::writeFile(dir.file("plan-trans1.txt"), utf16le(crlfLines({"##000001##", "Hola"})));
  testing::writeFile(dir.file("plan-trans2.txt"), utf16le(crlfLines(skeleton)));
  CliRun run = rebuild({"--style-font", "simsun.ttc", dir.file("plan-trans1.txt")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\nFont codes changed: 0, text styles changed: 1\n"), std::string::npos)
      << run.out;
  // After the four header lines, index 11 is the value of group code 3, the style's font file, and
  // index 13 the value of group code 4, its big font. The big font is emptied but its line stays,
  // because a group code must be followed by a value line.
  skeleton[11] = "simsun.ttc";
  skeleton[13] = "";
  skeleton[17] = "{\\Fsimplex.shx;Hola}";  // no --font: inline codes stay
  EXPECT_EQ(testing::readFile(dir.file("plan-trans.dxf")), crlfLines(skeleton));
}

TEST(RebuildCli, EachMissingIdentifierIsOneLineAndTheRunExitsWith3) {
  TempDir dir;
  // The text file holds an identifier, so it is not refused as a whole, but it is not one the
  // skeleton asks for. Both segments are therefore missing.
  writePair(dir, {"##000003##", "x"});
  CliRun run = rebuild({dir.file("plan-trans1.txt")});
  EXPECT_EQ(run.status, 3);
  // The exact comparison also shows that the surplus ##000003## is not reported.
  EXPECT_EQ(run.err,
            "Error in file: wrong structure or corrupted identifier ##000001##\n"
            "Error in file: wrong structure or corrupted identifier ##000002##\n");
  EXPECT_NE(run.out.find("DXF File created, but 2 segment(s) were missing from the text file.\n"),
            std::string::npos);
}

// Status 3 means here that the target was kept, and 0 that it was replaced.
TEST(RebuildCli, ExistingTargetsAreReplacedOnlyWhenAnsweredYes) {
  struct AnswerCase {
    std::vector<std::string> flags;
    bool interactive;
    std::string input;
    int status;
    bool replaced;
  };
  const AnswerCase cases[] = {
      {{"--yes"}, false, "", 0, true}, {{"--no"}, false, "", 3, false},
      {{}, false, "", 3, false},                                   // nobody to ask: No
      {{}, true, "y\n", 0, true},      {{}, true, "\n", 0, true},  // Yes is the default
      {{}, true, "n\n", 3, false},
  };
  for (const AnswerCase& c : cases) {
    // Each case needs a fresh folder, since a case that replaces the target would leave the next
    // one without the "old" content it is judged by.
    TempDir dir;
    writePair(dir, {"##000001##", "a", "##000002##", "b"});
    testing::writeFile(dir.file("plan-trans.dxf"), "old");
    std::vector<std::string> args = c.flags;
    args.push_back(dir.file("plan-trans1.txt"));
    CliRun run = rebuild(args, c.interactive, c.input);
    EXPECT_EQ(run.status, c.status) << c.input << run.err;
    // The rebuilt content does not matter here: anything other than "old" counts as replaced.
    EXPECT_EQ(testing::readFile(dir.file("plan-trans.dxf")) != "old", c.replaced) << c.input;
    if (!c.replaced) {
      EXPECT_NE(run.out.find("Action canceled - File was not overwritten."), std::string::npos);
    }
    // The question is printed whenever no flag answers it beforehand, even in a run that is not
    // interactive and takes No by itself.
    if (c.flags.empty()) {
      EXPECT_NE(run.err.find("WARNING: Target file already exists!\nDo you want to overwrite it?"),
                std::string::npos);
    }
  }
}

TEST(RebuildCli, FailureAndUsageErrors) {
  TempDir dir;
  writePair(dir, {"##000001##", "a", "##000002##", "b"});
  // A folder in the target's place makes the write fail on any platform, without playing with
  // permissions. --yes in the next run makes sure that the failure is not a refusal to overwrite.
  std::filesystem::create_directory(dir.file("plan-trans.dxf"));  // cannot be replaced
  CliRun failed = rebuild({"--yes", dir.file("plan-trans1.txt")});
  EXPECT_EQ(failed.status, 1);
  // The real cause comes first, without the desktop's guess about other applications.
  EXPECT_EQ(failed.err.find(dir.file("plan-trans.dxf") + ": "), 0u) << failed.err;
  EXPECT_EQ(failed.err.find("already open by another application"), std::string::npos)
      << failed.err;

  EXPECT_EQ(rebuild({dir.file("nothing-trans1.txt")}).status, 1);  // reported, not a usage error
  EXPECT_EQ(rebuild({}).status, 2);
  // The pair itself is complete in this case and the next, so the status 2 can come only from the
  // options.
  EXPECT_EQ(rebuild({"--codepage", "no-such-page", dir.file("plan-trans1.txt")}).status, 2);
  EXPECT_EQ(rebuild({"--yes", "--no", dir.file("plan-trans1.txt")}).status, 2);
}

// A drawing of n TEXT objects, each value one segment, and its untranslated text file entries.
std::vector<std::string> textsSkeleton(int n, bool withEof = true) {
  // Each object takes six lines with its identifier last. For n = 2 that makes 4 + 12 + 2 = 18
  // lines, or 16 without the EOF pair.
  std::vector<std::string> lines = kHeader;
  for (int i = 1; i <= n; ++i) {
    for (const char* line : {"  0", "TEXT", "100", "AcDbText", "  1"}) lines.push_back(line);
    lines.push_back(identifier(i));
  }
  if (withEof) {
    lines.push_back("  0");
    lines.push_back("EOF");
  }
  return lines;
}

// The text values of a rebuilt drawing of textsSkeleton, in order.
std::vector<std::string> rebuiltTexts(const std::string& drawingPath) {
  std::vector<std::string> lines;
  std::string drawing = testing::readFile(drawingPath);
  // Splits at CRLF and nothing else, so a lone LF that slipped into a value would stay in it and
  // fail the comparison. Anything after the last CRLF is dropped.
  for (std::size_t at = 0, end; (end = drawing.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(drawing.substr(at, end - at));
  std::vector<std::string> texts;
  // Takes the line after each "  1" line. This works because the header of textsSkeleton has no
  // group code 1, so a drawing of n objects gives n values. Writing the bound as i + 1 also keeps
  // an empty list from wrapping below zero.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == "  1") texts.push_back(lines[i + 1]);
  return texts;
}

// Unlike writePair, this takes the skeleton from the caller as well, so a test can choose the
// number of segments or leave out the EOF.
void writeTextPair(const TempDir& dir, const std::vector<std::string>& skeleton,
                   const std::vector<std::string>& text) {
  testing::writeFile(dir.file("plan-trans2.txt"), utf16le(crlfLines(skeleton)));
  testing::writeFile(dir.file("plan-trans1.txt"), utf16le(crlfLines(text)));
}

// The identifier follows directly after the trailing space, and a line break ends the message.
const std::string kMissing = "Error in file: wrong structure or corrupted identifier ";

TEST(RebuildCli, EachIdentifierIsFoundWhereverItStands) {
  struct FindCase {
    const char* what;
    std::vector<int> order;  // the entries of the text file, by number
    int status;
    std::vector<int> missing;
  };
  // The list of missing numbers must agree with the order list. In the last case 17 stands between
  // 3 and 4, so a search that only moved forward from there would lose 4 to 16; just 5 and 15 may
  // be reported.
  const FindCase cases[] = {
      {"one entry deleted: only its place is empty",
       {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
       3,
       {5}},
      {"entries moved about", {17, 3, 1, 2, 5, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 0, {}},
      {"the first entry moved to the end",
       {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 1},
       0,
       {}},
      {"two deleted, one moved", {1, 2, 3, 17, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16}, 3, {5, 15}},
  };
  for (const FindCase& c : cases) {
    TempDir dir;
    std::vector<std::string> text;
    // The text of entry n is "T" and n, so a text that lands in the wrong place can be told from
    // its value.
    for (int n : c.order) {
      text.push_back(identifier(n));
      text.push_back("T" + std::to_string(n));
    }
    writeTextPair(dir, textsSkeleton(17), text);
    CliRun run = rebuild({dir.file("plan-trans1.txt")});
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
    std::string expectedErr;
    // Missing segments are reported in the order of the skeleton, whatever the order of the text
    // file.
    for (int n : c.missing) expectedErr += kMissing + identifier(n) + "\n";
    EXPECT_EQ(run.err, expectedErr) << c.what;
    std::vector<std::string> expected;
    for (int n = 1; n <= 17; ++n) {
      // A missing segment leaves an empty value. The identifier must not stay behind in the
      // drawing, and the texts after it must not move up.
      bool gone = std::find(c.missing.begin(), c.missing.end(), n) != c.missing.end();
      expected.push_back(gone ? "" : "T" + std::to_string(n));
    }
    EXPECT_EQ(rebuiltTexts(dir.file("plan-trans.dxf")), expected) << c.what;
    if (!c.missing.empty()) {
      EXPECT_NE(run.out.find("DXF File created, but " + std::to_string(c.missing.size()) +
                             " segment(s) were missing from the text file.\n"),
                std::string::npos)
          << c.what;
    }
  }
}

TEST(RebuildCli, ADuplicatedIdentifierUsesTheFirstAndReportsTheSecond) {
  TempDir dir;
  writeTextPair(dir, textsSkeleton(3),
                {"##000001##", "A", "##000002##", "B", "##000001##", "A again", "##000003##", "C"});
  CliRun run = rebuild({dir.file("plan-trans1.txt")});
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(rebuiltTexts(dir.file("plan-trans.dxf")), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_NE(run.err.find(dir.file("plan-trans1.txt") + ", line 5: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("##000001## stands here a second time"), std::string::npos) << run.err;
  // One line break means one message: the duplicate is not also reported as a missing or overlong
  // segment.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST(RebuildCli, ASegmentIsEveryLineUpToTheNextIdentifier) {
  struct LinesCase {
    const char* what;
    // Written out with its line breaks because crlfLines ends each line in CRLF and could not show
    // a lone LF or the end of the file as the cases need them.
    std::string textFile;  // UTF-8, written as UTF-16LE
    int status;
    std::vector<std::string> texts;
    std::string errFragment;  // "" when nothing is reported
  };
  // Lines of one segment are joined by a space and reported, so "A", "more", "and more" gives "A
  // more and more" and status 3. Empty lines at the end do not count as extra lines. One empty
  // line is a text that is empty on purpose; no line at all means that the text is missing, and
  // the difference decides between status 0 and 3.
  const LinesCase cases[] = {
      {"a line break typed in a CAT tool (lone LF)",
       "##000001##\r\nFirst half\nsecond half\r\n##000002##\r\nB\r\n",
       3,
       {"First half second half", "B"},
       "the text of ##000001## runs over 2 lines"},
      {"a line added under a text",
       "##000001##\r\nA\r\nmore\r\nand more\r\n##000002##\r\nB\r\n",
       3,
       {"A more and more", "B"},
       "the text of ##000001## runs over 3 lines"},
      {"trailing empty lines are dropped",
       "##000001##\r\nA\r\n\r\n\r\n##000002##\r\nB\r\n\r\n",
       0,
       {"A", "B"},
       ""},
      {"an empty text stays empty, unreported",
       "##000001##\r\n\r\n##000002##\r\nB\r\n",
       0,
       {"", "B"},
       ""},
      {"no text line at all: missing",
       "##000001##\r\n##000002##\r\nB\r\n",
       3,
       {"", "B"},
       kMissing + "##000001##"},
      {"the last identifier without its text line: missing",
       "##000001##\r\nA\r\n##000002##\r\n",
       3,
       {"A", ""},
       kMissing + "##000002##"},
  };
  for (const LinesCase& c : cases) {
    TempDir dir;
    testing::writeFile(dir.file("plan-trans2.txt"), utf16le(crlfLines(textsSkeleton(2))));
    testing::writeFile(dir.file("plan-trans1.txt"), utf16le(c.textFile));
    CliRun run = rebuild({dir.file("plan-trans1.txt")});
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
    EXPECT_EQ(rebuiltTexts(dir.file("plan-trans.dxf")), c.texts) << c.what;
    // A case without a fragment demands complete silence, not just the absence of one message.
    if (c.errFragment.empty()) {
      EXPECT_EQ(run.err, "") << c.what;
    } else {
      EXPECT_NE(run.err.find(c.errFragment), std::string::npos) << c.what << "\n" << run.err;
    }
  }
}

TEST(RebuildCli, ATextFileWithoutIdentifiersIsRefusedBeforeAnythingIsWritten) {
  const std::string text = "##000001##\r\nCaf\xC3\xA9\r\n##000002##\r\nB\r\n";
  // The identifiers are plain ASCII here, but the byte E9 followed by CR is not valid UTF-8, so
  // the file counts as unreadable text and not as one with a damaged letter.
  std::string ansi = "##000001##\r\nCaf\xE9\r\n##000002##\r\nB\r\n";  // windows-1252
  struct NoIdCase {
    const char* what;
    std::string bytes;
  };
  const NoIdCase cases[] = {
      {"saved in an ANSI code page", ansi},
      {"emptied", ""},
      {"only the byte-order mark", "\xFF\xFE"},
      {"a drawing saved over it", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nEOF\r\n"},
  };
  for (const NoIdCase& c : cases) {
    TempDir dir;
    testing::writeFile(dir.file("plan-trans2.txt"), utf16le(crlfLines(textsSkeleton(2))));
    testing::writeFile(dir.file("plan-trans1.txt"), c.bytes);
    testing::writeFile(dir.file("plan-trans.dxf"), "earlier drawing");
    // With --yes the earlier drawing may be overwritten, so its survival below shows that the
    // refusal comes before any writing.
    CliRun run = rebuild({"--yes", dir.file("plan-trans1.txt")});
    EXPECT_EQ(run.status, 1) << c.what << "\n" << run.err;
    EXPECT_NE(run.err.find(dir.file("plan-trans1.txt") +
                           ": holds no segment identifiers: save it as Unicode (UTF-16 or UTF-8) "
                           "in your CAT tool"),
              std::string::npos)
        << c.what << "\n"
        << run.err;
    EXPECT_EQ(testing::readFile(dir.file("plan-trans.dxf")), "earlier drawing") << c.what;
    // No backup either: the check has to come before the old drawing is touched at all.
    EXPECT_FALSE(std::filesystem::exists(dir.file("plan-trans.bak"))) << c.what;
  }
  // A drawing without texts has an empty text file and rebuilds as ever.
  TempDir dir;
  // The skeleton asks for no segments, so the same two bytes that were refused above are now a
  // complete text file.
  testing::writeFile(dir.file("plan-trans2.txt"), utf16le(crlfLines({"  0", "EOF"})));
  testing::writeFile(dir.file("plan-trans1.txt"), "\xFF\xFE");
  CliRun run = rebuild({dir.file("plan-trans1.txt")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testing::readFile(dir.file("plan-trans.dxf")), crlfLines({"  0", "EOF"}));
}

TEST(RebuildCli, TheWrongKindOfFileIsRefusedUpFront) {
  struct WrongCase {
    const char* name;
    std::string advice;
  };
  // The advice for notes.txt is just the ending, because no name of a pair can be derived from it.
  // For the other two the right file can be named in full.
  const WrongCase cases[] = {
      {"plan-trans2.txt", "plan-trans1.txt"},
      {"plan.dxf", "plan-trans1.txt"},
      {"notes.txt", "1.txt"},
  };
  for (const WrongCase& c : cases) {
    TempDir dir;
    // A complete, valid pair lies in the folder in each case, and notes.txt even has usable
    // content. The refusal must therefore rest on the kind of file named, and the run must not
    // quietly switch to the right one.
    writeTextPair(dir, textsSkeleton(1), {"##000001##", "A"});
    testing::writeFile(dir.file("plan.dxf"), crlfLines({"  0", "EOF"}));
    testing::writeFile(dir.file("notes.txt"), utf16le(crlfLines({"##000001##", "A"})));
    CliRun run = rebuild({"--yes", dir.file(c.name)});
    EXPECT_EQ(run.status, 1) << c.name << "\n" << run.err;
    EXPECT_EQ(run.err.find(dir.file(c.name) + ": "), 0u) << c.name << "\n" << run.err;
    EXPECT_NE(run.err.find(c.advice), std::string::npos) << c.name << "\n" << run.err;
    // Goes through the whole folder, so that a drawing, a backup or a temporary file under any
    // name would be noticed.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      std::string file = entry.path().filename().string();
      EXPECT_TRUE(file == "plan-trans1.txt" || file == "plan-trans2.txt" || file == "plan.dxf" ||
                  file == "notes.txt")
          << c.name << " wrote " << file;
    }
  }
}

TEST(RebuildCli, DryRunReportsEverythingAndWritesNothing) {
  struct DryCase {
    const char* what;
    std::vector<std::string> text;
    int status;
    std::string errFragment;
  };
  // A dry run gives the statuses of a real one: 0 when complete, 3 when something is missing,
  // doubled or joined, 1 when the text file is refused.
  const DryCase cases[] = {
      {"complete", {"##000001##", "A", "##000002##", "B"}, 0, ""},
      {"missing", {"##000001##", "A"}, 3, kMissing + "##000002##"},
      {"duplicated",
       {"##000001##", "A", "##000002##", "B", "##000002##", "C"},
       3,
       "##000002## stands here a second time"},
      {"joined",
       {"##000001##", "A", "more", "##000002##", "B"},
       3,
       "the text of ##000001## runs over 2 lines"},
      {"no identifiers", {"A", "B"}, 1, "holds no segment identifiers"},
  };
  for (const DryCase& c : cases) {
    TempDir dir;
    writeTextPair(dir, textsSkeleton(2), c.text);
    CliRun run = rebuild({"--dry-run", dir.file("plan-trans1.txt")});
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
    if (c.errFragment.empty()) {
      EXPECT_EQ(run.err, "") << c.what;
    } else {
      EXPECT_NE(run.err.find(c.errFragment), std::string::npos) << c.what << "\n" << run.err;
    }
    // The empty braces become a default iterator, which is the end of the folder. Two entries are
    // the two input files, so nothing was added.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << c.what;
  }
}

TEST(RebuildCli, SkeletonAndOutputCanBeNamed) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("work"));
  std::filesystem::create_directories(dir.file("cat/target"));
  testing::writeFile(dir.file("work/plan-trans2.txt"), utf16le(crlfLines(textsSkeleton(1))));
  testing::writeFile(dir.file("cat/target/plan-trans1.txt"),
                     utf16le(crlfLines({"##000001##", "Hola"})));
  // Without --output the drawing goes to the folder of the skeleton, not to that of the text file.
  CliRun beside = rebuild(
      {"--skeleton", dir.file("work/plan-trans2.txt"), dir.file("cat/target/plan-trans1.txt")});
  EXPECT_EQ(beside.status, 0) << beside.err;
  EXPECT_EQ(rebuiltTexts(dir.file("work/plan-trans.dxf")), std::vector<std::string>{"Hola"});
  EXPECT_FALSE(std::filesystem::exists(dir.file("cat/target/plan-trans.dxf")));

  // --output overrides that place as well as the name.
  CliRun named = rebuild({"--skeleton", dir.file("work/plan-trans2.txt"), "--output",
                          dir.file("final.dxf"), dir.file("cat/target/plan-trans1.txt")});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(rebuiltTexts(dir.file("final.dxf")), std::vector<std::string>{"Hola"});
  // The .bak file takes its name and folder from --output and is there although final.dxf did not
  // exist before this run.
  EXPECT_TRUE(std::filesystem::exists(dir.file("final.bak")));
  EXPECT_NE(named.out.find(dir.file("final.dxf") + " - Use this"), std::string::npos) << named.out;

  // One skeleton or one drawing name cannot serve several text files.
  EXPECT_EQ(rebuild({"--output", dir.file("x.dxf"), dir.file("cat/target/plan-trans1.txt"),
                     dir.file("cat/target/plan-trans1.txt")})
                .status,
            2);
}

TEST(RebuildCli, ATruncatedSkeletonIsRebuiltWithAWarning) {
  TempDir dir;
  // The false leaves out the closing EOF pair; both texts are present, so the warning is the one
  // reason for status 3.
  writeTextPair(dir, textsSkeleton(2, false), {"##000001##", "A", "##000002##", "B"});
  CliRun run = rebuild({dir.file("plan-trans1.txt")});
  EXPECT_EQ(run.status, 3) << run.err;
  // The message names the skeleton, not the text file the user passed, because that is where the
  // end is missing. The drawing is still written in full.
  EXPECT_EQ(run.err, dir.file("plan-trans2.txt") +
                         ": ends before its EOF line: the drawing may be cut short\n");
  EXPECT_EQ(rebuiltTexts(dir.file("plan-trans.dxf")), (std::vector<std::string>{"A", "B"}));
}
}  // namespace
}  // namespace lexdraft
