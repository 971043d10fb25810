// A drawing through XLIFF and back: extraction writes one unit per text value, a CAT tool fills
// the targets, re-construction puts them into the drawing with their codes where the translator
// moved them, and an outside DXF reader reads the result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "commands/extract_command.h"
#include "commands/rebuild_command.h"
#include "engines/xliff_reader.h"
#include "foundations/line_reader.h"
#include "support/round_trip.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::crlfLines;
using testing::readFile;
using testing::RecordingInterface;
using testing::TempDir;
using testing::writeFile;

// 549 characters: 5 for word0, 9 times 6 for word1 to word9 and 70 times 7 for the rest, spaces
// included. That is more than the 250 characters of one MTEXT chunk.
const std::string kLongText = [] {
  std::string text;
  for (int i = 0; i < 80; ++i) text += (i ? " word" : "word") + std::to_string(i);
  return text;
}();

// Five values: a TEXT, an MTEXT with a coloured stretch and a paragraph break, a long MTEXT in
// chunks, a TEXT of codes only, a TEXT holding a control character.
std::string planDrawing() {
  // From AC1021 on a DXF file is encoded in UTF-8. The tests can therefore look for UTF-8 bytes in
  // the rebuilt drawing, although windows1252 is passed as the code page.
  std::vector<std::string> lines = {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1",
                                    "AC1021", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"};
  // Writes an entity up to its insertion point. The caller must add the text groups before the
  // next call, because a group belongs to the entity that was opened last.
  auto entity = [&](const char* type, const char* handle, const char* layer, const char* subclass,
                    const char* x, const char* y) {
    for (const char* line : {"  0", type, "  5", handle, "100", "AcDbEntity", "  8", layer, "100",
                             subclass, " 10", x, " 20", y, " 30", "0.0"})
      lines.push_back(line);
  };
  entity("TEXT", "1A", "Rooms", "AcDbText", "1.5", "2.5");
  lines.insert(lines.end(), {"  1", "Kitchen"});
  entity("MTEXT", "1B", "Notes", "AcDbMText", "3.0", "4.0");
  lines.insert(lines.end(), {"  1", "{\\C1;red} apple\\Pgreen pear"});
  entity("MTEXT", "1C", "Notes", "AcDbMText", "5.0", "6.0");
  // The first 250 characters go under group code 3 and the remaining 299 under group code 1, which
  // ends the value.
  lines.insert(lines.end(), {"  3", kLongText.substr(0, 250), "  1", kLongText.substr(250)});
  entity("TEXT", "1D", "Codes", "AcDbText", "7.0", "8.0");
  // Nothing here can be translated, so extraction makes no unit of it and the next value gets
  // number 4, not 5.
  lines.insert(lines.end(), {"  1", "{\\C1;}"});
  entity("TEXT", "1E", "Rooms", "AcDbText", "9.0", "10.0");
  // The hex escape ends before the r, which is no hex digit. XML 1.0 does not permit the character
  // U+0001, so extraction has to write it in some other form and reading has to restore it.
  lines.insert(lines.end(), {"  1", "Bell\x01ring"});
  lines.insert(lines.end(), {"  0", "ENDSEC", "  0", "EOF"});
  return crlfLines(lines);
}

TranslationFile formatOf(XliffVersion version) {
  return version == XliffVersion::V1_2 ? TranslationFile::Xliff12 : TranslationFile::Xliff21;
}

CommandOutcome extract(const TempDir& dir, XliffVersion version, bool coordinates = false) {
  Options options;
  options.translationFile = formatOf(version);
  options.includeCoordinates = coordinates ? 1 : 0;
  RecordingInterface ui;
  return extractSelection(dir.path().string(), {{"plan.dxf", true}}, options,
                          CodePage::windows1252(), ui);
}

// The XLIFF version is not passed on, so re-construction has to find it in the file itself. The
// skeleton plan-trans2.txt from extraction must still lie in the same folder.
CommandOutcome rebuild(const TempDir& dir, RecordingInterface& ui,
                       const std::string& file = "plan.xlf") {
  return reconstructSelection(dir.path().string(), {{file, true}}, Options{},
                              CodePage::windows1252(), ui);
}

// Where a unit's source stands in the file: [begin, end) of its content.
std::pair<std::size_t, std::size_t> sourceContent(const std::string& xml, int unit) {
  // The pattern fits both the trans-unit element of 1.2 and the unit element of 2.1. The closing
  // quote keeps unit 1 from matching unit 10. The unit must exist, as the result of the search is
  // used unchecked.
  const std::size_t start = xml.find("unit id=\"" + std::to_string(unit) + "\"");
  // 8 is the length of the source tag, which is expected to have no attributes.
  const std::size_t begin = xml.find("<source>", start) + 8;
  return {begin, xml.find("</source>", begin)};
}

std::string sourceOf(const std::string& xml, int unit) {
  auto [begin, end] = sourceContent(xml, unit);
  return xml.substr(begin, end - begin);
}

// Sets a unit's target as a CAT tool writes it: 1.2 replaces the copy of the source, 2.1 adds
// the target after the source. A null content takes the target away (1.2).
void setTarget(std::string& xml, XliffVersion version, int unit, const char* content) {
  auto [begin, end] = sourceContent(xml, unit);
  // 9 is the length of the closing source tag, and below also that of the closing target tag.
  const std::size_t after = end + 9;
  if (version == XliffVersion::V2_1) {
    // Extraction to 2.1 writes no target, so null content leaves nothing to do here.
    if (content) xml.insert(after, std::string("<target>") + content + "</target>");
    return;
  }
  // The search leaves the tag open because the target written by extraction carries a state
  // attribute.
  const std::size_t targetStart = xml.find("<target", after);
  const std::size_t targetEnd = xml.find("</target>", targetStart) + 9;
  // The new target keeps the state needs-translation, and the tests still expect its text in the
  // drawing: it is the content that counts, not the state.
  xml.replace(targetStart, targetEnd - targetStart,
              content ? std::string("<target state=\"needs-translation\">") + content + "</target>"
                      : std::string());
}

// When nothing matches, the test is marked as failed but goes on with an empty string.
std::string firstMatch(const std::string& text, const char* pattern) {
  std::smatch match;
  EXPECT_TRUE(std::regex_search(text, match, std::regex(pattern))) << pattern << " in " << text;
  return match.str();
}

// The inline codes of unit 2's source: the colour pair and the paragraph break.
struct ColourCodes {
  std::string open, close, paragraph;
};
ColourCodes colourCodes(const std::string& xml, XliffVersion version) {
  const std::string source = sourceOf(xml, 2);
  // In 1.2 the opening and the closing code are elements of their own that hold the code as text.
  // In 2.1 one pc element encloses the coloured stretch, so its end tag is fixed, and the
  // placeholder is an empty element. The first match is enough, since unit 2 has one pair and one
  // break.
  if (version == XliffVersion::V1_2)
    return {firstMatch(source, "<bpt[^>]*>[^<]*</bpt>"), firstMatch(source, "<ept[^>]*>[^<]*</ept>"),
            firstMatch(source, "<ph[^>]*>[^<]*</ph>")};
  return {firstMatch(source, "<pc[^>]*>"), "</pc>", firstMatch(source, "<ph[^>]*/>")};
}

// The parameter is the XLIFF version; each TEST_P below runs once per version.
class XliffRoundTrip : public ::testing::TestWithParam<XliffVersion> {};

TEST_P(XliffRoundTrip, TranslationsReachTheDrawingWithTheirCodes) {
  const XliffVersion version = GetParam();
  TempDir dir;
  writeFile(dir.file("plan.dxf"), planDrawing());
  ASSERT_EQ(extract(dir, version).completed, 1u);
  // The XLIFF file takes the place of the first text file; the second one is still written, as the
  // skeleton.
  EXPECT_FALSE(std::filesystem::exists(dir.file("plan-trans1.txt")));

  std::string xml = readFile(dir.file("plan.xlf"));
  const ColourCodes codes = colourCodes(xml, version);
  // These sources are reused as the Ü-prefixed targets, so the long text and the form in which the
  // control character was written return unchanged.
  const std::string longSource = sourceOf(xml, 3), bellSource = sourceOf(xml, 4);
  // Last unit first, so that the places found earlier stay where they are.
  setTarget(xml, version, 4, ("\xC3\x9C" "B " + bellSource).c_str());
  // The literal is split because B is a hex digit and would be read as part of the escape before
  // it.
  setTarget(xml, version, 3, ("\xC3\x9C" "B " + longSource).c_str());
  // The paragraph break moves ahead of the coloured stretch: {\C1;red} apple\Pgreen pear has to
  // come out as ÜB \Pgrüne Birne {\C1;rot} Apfel. This shows that codes follow their place in the
  // target and not their order in the source.
  setTarget(xml, version, 2,
            ("\xC3\x9C" "B " + codes.paragraph + "gr\xC3\xBCne Birne " + codes.open + "rot" +
             codes.close + " Apfel")
                .c_str());
  // Two Chinese characters, which windows1252 lacks, and an emoji beyond U+FFFF, which takes two
  // units in UTF-16 and would show up a conversion that handles one unit at a time.
  setTarget(xml, version, 1, "\xC3\x9C" "B \xE5\x8E\xA8\xE6\x88\xBF \xF0\x9F\x8D\xB3");
  writeFile(dir.file("plan.xlf"), xml);

  RecordingInterface ui;
  CommandOutcome outcome = rebuild(dir, ui);
  ASSERT_EQ(outcome.completed, 1u) << outcome.failureCause << ui.log;
  EXPECT_EQ(outcome.keptSources, 0u) << ui.log;
  EXPECT_EQ(outcome.missingSegments, 0u) << ui.log;
  EXPECT_NE(ui.log.find("DXF File successfully created!"), std::string::npos) << ui.log;

  // The checks above need no helper, so they have already run wherever the test is skipped here.
  if (!testing::canRunPythonHelpers()) GTEST_SKIP() << "the outside DXF reader runs in the Linux test run";
  std::vector<std::string> texts;
  ASSERT_EQ(testing::textsByDxfReader(dir.file("plan-trans.dxf"), dir.path().string(), texts), "");
  // The reader returns a chunked value as one text, so the long one is compared whole. The value
  // of codes alone must come back as it was.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "\xC3\x9C" "B \xE5\x8E\xA8\xE6\x88\xBF \xF0\x9F\x8D\xB3",
                       "\xC3\x9C" "B \\Pgr\xC3\xBCne Birne {\\C1;rot} Apfel",
                       "\xC3\x9C" "B " + kLongText,
                       "{\\C1;}",
                       "\xC3\x9C" "B Bell\x01ring",
                   }));
  // The longer MTEXT goes back in chunks.
  const std::string drawing = readFile(dir.file("plan-trans.dxf"));
  // With its prefix the long text has 552 characters, so its beginning has to stand under group
  // code 3 again.
  EXPECT_NE(drawing.find("\r\n  3\r\n\xC3\x9C" "B word0 word1"), std::string::npos);
}

TEST_P(XliffRoundTrip, EachValueIsOneUnitWithItsObjectNoted) {
  const XliffVersion version = GetParam();
  TempDir dir;
  writeFile(dir.file("plan.dxf"), planDrawing());
  // Coordinates are switched on for the sake of the insertion point note checked below.
  ASSERT_EQ(extract(dir, version, /*coordinates=*/true).completed, 1u);

  XliffDocument document = readXliff(dir.file("plan.xlf"));
  EXPECT_EQ(document.skeletonHref, "plan-trans2.txt");
  EXPECT_EQ(document.original, "plan.dxf");
  // Numbered in drawing order; the value of codes only has no unit.
  std::vector<std::uint64_t> ids;
  for (const auto& [id, unit] : document.units) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<std::uint64_t>{1, 2, 3, 4}));
  for (const auto& [id, unit] : document.units) {
    // Extraction to 1.2 copies the source into the target, so a target is present before anybody
    // has translated; in 2.1 there is none yet.
    EXPECT_EQ(unit.status, version == XliffVersion::V1_2 ? TargetStatus::Present
                                                         : TargetStatus::Missing);
    EXPECT_EQ(unit.state, version == XliffVersion::V1_2 ? "needs-translation" : "initial");
  }
  // Put together, the pieces give the drawing's value back exactly: the opening code with its
  // semicolon, the closing brace and the paragraph break are codes, the rest is text.
  EXPECT_EQ(document.units.at(2).source,
            (std::vector<Piece>{Piece::code(u"{\\C1;"), Piece::text(u"red"), Piece::code(u"}"),
                                Piece::text(u" apple"), Piece::code(u"\\P"),
                                Piece::text(u"green pear")}));
  // The control character comes back as part of the text and not as a code piece, although XML
  // cannot hold it directly.
  EXPECT_EQ(document.units.at(4).source, (std::vector<Piece>{Piece::text(u"Bell\u0001ring")}));

  const std::string xml = readFile(dir.file("plan.xlf"));
  for (const char* note : {"Object: TEXT", "Object: MTEXT", "Layer: Rooms", "Layer: Notes",
                           "Handle: 1A", "Handle: 1E", "Insertion point: 1.5,2.5,0.0"})
    EXPECT_NE(xml.find(note), std::string::npos) << note;
  // 1D is the value of codes alone: without a unit there is nowhere to note its handle.
  EXPECT_EQ(xml.find("Handle: 1D"), std::string::npos);

  // One identifier per value in the skeleton, the codes-only value as it was.
  std::string skeleton = testing::fromUtf16le(readFile(dir.file("plan-trans2.txt")));
  // For the long value the chunk under group code 3 is left empty, and one identifier under group
  // code 1 stands for the whole text, so that a single translation replaces both chunks.
  for (const char* line : {"\r\n##000001##\r\n", "\r\n##000002##\r\n", "\r\n  3\r\n\r\n  1\r\n##000003##\r\n",
                           "\r\n{\\C1;}\r\n", "\r\n##000004##\r\n"})
    EXPECT_NE(skeleton.find(line), std::string::npos) << line;
  EXPECT_EQ(skeleton.find("##000005##"), std::string::npos);
}

// Each case spoils unit 2's target; its source goes into the drawing and the unit is reported.
struct SpoiledTarget {
  const char* name;
  // A 2.1 file has no target after extraction, so taking one away is a case of 1.2 alone.
  bool onePointTwoOnly;
  std::string (*target)(const ColourCodes&);  // nullptr: no target at all
  // A fragment that the message shown to the user must contain.
  const char* reason;
};

// A null function removes the target element, while an empty string leaves an element without
// content; both must be reported as having no translation. The doubled case has each code of the
// source but the paragraph break twice, so finding every code is not enough for a target to be
// accepted.
const SpoiledTarget kSpoiledTargets[] = {
    {"no target", true, nullptr, "it has no translation"},
    {"empty target", false, [](const ColourCodes&) { return std::string(); },
     "it has no translation"},
    {"codes missing", false, [](const ColourCodes&) { return std::string("rot Apfel"); },
     "is missing"},
    {"code doubled", false,
     [](const ColourCodes& c) { return "a" + c.paragraph + "b" + c.paragraph + c.open + "c" + c.close; },
     "unit 2"},
};

TEST_P(XliffRoundTrip, SpoiledTargetsKeepTheirSourceAndAreReported) {
  const XliffVersion version = GetParam();
  for (const SpoiledTarget& spoiled : kSpoiledTargets) {
    if (spoiled.onePointTwoOnly && version != XliffVersion::V1_2) continue;
    SCOPED_TRACE(spoiled.name);
    TempDir dir;
    writeFile(dir.file("plan.dxf"), planDrawing());
    ASSERT_EQ(extract(dir, version).completed, 1u);
    std::string xml = readFile(dir.file("plan.xlf"));
    const ColourCodes codes = colourCodes(xml, version);
    // Units are changed from the last to the first, as in the test above. The other three get good
    // translations, which shows that one spoiled unit does not hold them back.
    setTarget(xml, version, 4, "Glocke");
    setTarget(xml, version, 3, "lang");
    const std::string target = spoiled.target ? spoiled.target(codes) : std::string();
    // The null pointer has to be passed on as such, because setTarget treats it differently from
    // an empty string.
    setTarget(xml, version, 2, spoiled.target ? target.c_str() : nullptr);
    setTarget(xml, version, 1, "K\xC3\xBC" "che");
    writeFile(dir.file("plan.xlf"), xml);

    RecordingInterface ui;
    CommandOutcome outcome = rebuild(dir, ui);
    // A spoiled target is reported but does not make the run fail.
    ASSERT_EQ(outcome.completed, 1u) << outcome.failureCause;
    EXPECT_EQ(outcome.keptSources, 1u);
    ASSERT_EQ(ui.messages.size(), 1u) << ui.log;
    EXPECT_NE(ui.messages[0].text.find("unit 2: "), std::string::npos) << ui.messages[0].text;
    EXPECT_NE(ui.messages[0].text.find(spoiled.reason), std::string::npos) << ui.messages[0].text;
    // The place is given in the XLIFF file, where the translator can correct it, and not in the
    // drawing.
    EXPECT_NE(ui.messages[0].text.find("plan.xlf, line "), std::string::npos)
        << ui.messages[0].text;
    EXPECT_NE(ui.log.find("1 unit(s) kept their source text"), std::string::npos) << ui.log;

    const std::string drawing = readFile(dir.file("plan-trans.dxf"));
    // The line ends around the value make this a comparison of the whole line: unit 2 has its
    // source back with its codes, and no part of the spoiled target.
    EXPECT_NE(drawing.find("\r\n{\\C1;red} apple\\Pgreen pear\r\n"), std::string::npos);
    EXPECT_NE(drawing.find("\r\nK\xC3\xBC" "che\r\n"), std::string::npos);
    EXPECT_NE(drawing.find("\r\nGlocke\r\n"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(BothVersions, XliffRoundTrip,
                         ::testing::Values(XliffVersion::V1_2, XliffVersion::V2_1),
                         [](const auto& info) {
                           // GoogleTest takes letters, digits and underscores in these names, so
                           // the versions are written without their dot.
                           return info.param == XliffVersion::V1_2 ? "Xliff12" : "Xliff21";
                         });

// A file that is no XLIFF, or no XML at all, fails with the line of its first fault and writes
// nothing.
TEST(XliffRebuild, BadFilesFailBeforeAnythingIsWritten) {
  struct Case {
    const char* bytes;
    const char* cause;
  };
  const Case cases[] = {
      {"<?xml version=\"1.0\"?>\n<xliff version=\"1.2\" "
       "xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n<file>\n</xliff>\n",
       "plan.xlf, line 4: the XML does not parse"},
      {"<?xml version=\"1.0\"?>\n<html/>\n", "plan.xlf, line 2: neither XLIFF 1.2 nor XLIFF 2.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    TempDir dir;
    writeFile(dir.file("plan.dxf"), planDrawing());
    // A proper extraction comes first, so the skeleton exists and the bytes written next are the
    // one thing wrong.
    ASSERT_EQ(extract(dir, XliffVersion::V1_2).completed, 1u);
    writeFile(dir.file("plan.xlf"), c.bytes);
    RecordingInterface ui;
    CommandOutcome outcome = rebuild(dir, ui);
    EXPECT_TRUE(outcome.failed);
    EXPECT_NE(outcome.failureCause.find(c.cause), std::string::npos) << outcome.failureCause;
    // Neither the drawing nor the intermediate may exist, so the XLIFF file has to be read and
    // judged before an output is put in place.
    EXPECT_FALSE(std::filesystem::exists(dir.file("plan-trans.dxf")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("plan-trans.bak")));
  }
}

// The shell's own lookup decides, so the program is found just as the later commands will find it.
bool have(const std::string& program) {
  return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

// Runs a command with its output in a file; the exit status and the output.
std::pair<int, std::string> run(const std::string& command, const TempDir& dir) {
  // A further call overwrites the same file, so the output is read back before returning.
  const std::string output = dir.file("output.txt");
  // The status is what std::system returns, not decoded; the callers just compare it with 0. The
  // quotes keep a path with spaces together.
  int status = std::system((command + " > '" + output + "' 2>&1").c_str());
  return {status, readFile(output)};
}

// __DEFAULT__ stands for OmegaT's usual folders inside the project, which the test creates.
// remove_tags has to stay false, since the tags carry the drawing's codes.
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

// OmegaT 3.6 in console mode translates the extracted XLIFF 1.2 file with a translation memory
// that puts "DE " before every segment; the file it writes rebuilds the drawing.
TEST(XliffRebuild, OmegatTranslationRebuilds) {
  if (!testing::canRunPythonHelpers()) GTEST_SKIP() << "the outside DXF reader runs in the Linux test run";
  if (!have("omegat")) GTEST_SKIP() << "OmegaT is not installed (Debian omegat)";
  TempDir dir;
  const std::filesystem::path project = dir.path() / "project";
  for (const char* folder : {"source", "target", "tm/auto", "omegat", "glossary", "dictionary"})
    std::filesystem::create_directories(project / folder);
  writeFile((project / "omegat.project").string(), kOmegatProject);
  writeFile(dir.file("plan.dxf"), planDrawing());
  ASSERT_EQ(extract(dir, XliffVersion::V1_2).completed, 1u);
  std::filesystem::copy_file(dir.file("plan.xlf"), project / "source" / "plan.xlf");

  // A configuration folder inside the temporary one keeps the user's own OmegaT settings out of
  // the test.
  const std::string omegat =
      "omegat '" + project.string() + "' --config-dir='" + dir.file("config") + "' ";
  const std::string memory = dir.file("memory.tmx");
  // This mode writes a memory with the segments OmegaT itself finds in the file, and the type
  // equal makes each translation a copy of its source. The memory therefore fits OmegaT's own
  // segmentation and tags.
  auto [made, madeLog] = run(omegat + "--mode=console-createpseudotranslatetmx "
                                      "--pseudotranslatetmx='" + memory +
                                 "' --pseudotranslatetype=equal",
                             dir);
  ASSERT_EQ(made, 0) << madeLog;
  std::string tmx = readFile(memory);
  // Targets follow their source in each <tu>: every second <seg> is a translation.
  int segments = 0;
  for (std::size_t at = tmx.find("<seg>"); at != std::string::npos; at = tmx.find("<seg>", at)) {
    // Moves past the 5 characters of the tag. Without this the next search would find the same tag
    // again and the loop would not end.
    at += 5;
    // The counter is tested before it grows: 0 is a source and stays, 1 is its translation and
    // gets the prefix. The inserted text contains no tag, so the search can go on from here.
    if (segments++ % 2 == 1) tmx.insert(at, "DE ");
  }
  // OmegaT applies memories in tm/auto by itself, which is needed because nobody confirms matches
  // in console mode.
  writeFile((project / "tm" / "auto" / "de.tmx").string(), tmx);
  auto [translated, translateLog] = run(omegat + "--mode=console-translate", dir);
  ASSERT_EQ(translated, 0) << translateLog;

  // The translated file replaces the extracted one under the same name, beside the skeleton it
  // refers to.
  std::filesystem::copy_file(project / "target" / "plan.xlf", dir.file("plan.xlf"),
                             std::filesystem::copy_options::overwrite_existing);
  RecordingInterface ui;
  CommandOutcome outcome = rebuild(dir, ui);
  ASSERT_EQ(outcome.completed, 1u) << outcome.failureCause;
  EXPECT_EQ(outcome.keptSources, 0u) << ui.log;
  std::vector<std::string> texts;
  ASSERT_EQ(testing::textsByDxfReader(dir.file("plan-trans.dxf"), dir.path().string(), texts), "");
  // OmegaT shows the codes as tags (<c0>red</c0>, <p1/>, <u0/>) and writes them back in place.
  EXPECT_EQ(texts, (std::vector<std::string>{"DE Kitchen", "DE {\\C1;red} apple\\Pgreen pear",
                                             "DE " + kLongText, "{\\C1;}", "DE Bell\x01ring"}));
}

}  // namespace
}  // namespace lexdraft
