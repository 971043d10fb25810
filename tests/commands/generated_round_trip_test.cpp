// Round trip over generated drawings: random mixes of entities, texts of any script, inline codes,
// long MTEXT values, empty values and LF-only line ends, in UTF-8, windows-1252 and windows-932.
// Extraction followed by re-construction without translating gives the drawing back, and an outside
// DXF reader sees the same texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "commands/extract_command.h"
#include "commands/rebuild_command.h"
#include "foundations/codecs.h"
#include "foundations/utf8.h"
#include "support/round_trip.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::RecordingInterface;
using testing::TempDir;

// Pieces texts are made of, as Unicode text; some only make sense in MTEXT.
const std::u16string kWords[] = {u"Kitchen",
                                 u"wall",
                                 u"Door D1",
                                 u"12.5",
                                 u"A-4",
                                 u"\u00D850",
                                 u"caf\u00E9",
                                 u"Gr\u00F6\u00DFe",
                                 u"na\u00EFve",
                                 u"\u20AC 100",
                                 u"\u0421\u0442\u0435\u043D\u0430",
                                 u"\u03A4\u03BF\u03AF\u03C7\u03BF\u03C2",
                                 u"\u5899\u4F53",
                                 u"\u53A8\u623F",
                                 u"\uBCBD",
                                 u"\u05E7\u05D9\u05E8",
                                 u"\U0001F6AA",
                                 u"%%c25",
                                 u"?",
                                 u"x\u0081y",
                                 u"  ",
                                 u"don't",
                                 u"##hash##"};
// Japanese words for windows-932 drawings; the second byte of 表, 能, ソ and 十 is 0x5C, a backslash.
const std::u16string kJapaneseWords[] = {u"\u8868\u793A", u"\u6A5F\u80FD\u8868", u"\u30BD\u30D5\u30C8",
                                         u"\u5341\u5B57", u"\u53F0\u6240", u"\uFF21\uFF11"};
// Codes are picked one by one, so braces need not balance and a format code may have nothing to
// act on. The round trip has to keep such values too.
const std::u16string kCodes[] = {u"\\P",      u"{\\fArial|b0|i0|c0|p34;",
                                 u"}",        u"\\H2.5x;",
                                 u"\\C1;",    u"\\L",
                                 u"\\l",      u"\\~",
                                 u"{\\O",     u"\\pxqc;",
                                 u"\\U+00E9", u"^I",
                                 u"{",        u"|"};

// The encodings a generated drawing comes in.
enum class Encoding { Utf8, Windows1252, Windows932 };

// Builds a DXF text in out_, pair by pair, from random choices. The same arguments and standard
// library give the same drawing, so a failure can be repeated; adding, removing or reordering
// calls of pick changes what a seed stands for.
class DrawingGenerator {
 public:
  DrawingGenerator(unsigned seed, Encoding encoding, std::int32_t version, bool lfOnly)
      : rng_(seed),
        version_(version),
        utf8_(encoding == Encoding::Utf8),
        japanese_(encoding == Encoding::Windows932),
        page_(CodePage::open(japanese_ ? "windows-932" : "windows-1252")),
        eol_(lfOnly ? "\n" : "\r\n") {}

  // Clears the text but not rng_ or handle_, so a second call would go on with other choices and
  // higher handles.
  std::string drawing(int entities) {
    out_.clear();
    pair("  0", "SECTION");
    pair("  2", "HEADER");
    pair("  9", "$ACADVER");
    pair("  1", "AC" + std::to_string(version_));
    pair("  9", "$DWGCODEPAGE");
    // A UTF-8 drawing names ANSI_1252 as well, although its texts aren't in that page; what sets
    // it apart is the version under $ACADVER.
    pair("  3", japanese_ ? "ANSI_932" : "ANSI_1252");
    pair("  0", "ENDSEC");
    pair("  0", "SECTION");
    pair("  2", "TABLES");
    pair("  0", "TABLE");
    pair("  2", "LAYER");
    pair("  5", "2");
    pair("100", "AcDbSymbolTable");
    pair(" 70", std::to_string(std::size(layers_)));
    for (std::size_t i = 0; i < std::size(layers_); ++i) {
      pair("  0", "LAYER");
      pair("  5", handle());
      pair("100", "AcDbSymbolTableRecord");
      pair("100", "AcDbLayerTableRecord");
      pair("  2", encode(layers_[i]));
      pair(" 70", "0");
      pair(" 62", std::to_string(i + 1));
      pair("  6", "CONTINUOUS");
    }
    pair("  0", "ENDTAB");
    pair("  0", "ENDSEC");
    pair("  0", "SECTION");
    pair("  2", "ENTITIES");
    for (int i = 0; i < entities; ++i) {
      switch (pick(3)) {
        case 0:
          line();
          break;
        case 1:
          text();
          break;
        default:
          mtext();
      }
    }
    pair("  0", "ENDSEC");
    pair("  0", "EOF");
    return out_;
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  // Gives 0 to 999.99 in at most nine characters: 123.45 prints as "123.450000" and is cut to
  // "123.45000".
  std::string number() { return std::to_string(pick(100000) / 100.0).substr(0, 9); }
  // Counts up before use, so the first handle is 21 in hex, clear of the 2 that the LAYER table
  // takes.
  std::string handle() { return fmtHex(++handle_); }
  static std::string fmtHex(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", n);
    return buffer;
  }

  void pair(const std::string& code, const std::string& value) {
    out_ += code + eol_ + value + eol_;
  }

  // Drawings up to AC1018 hold the bytes of their code page and escape everything else, as CAD
  // programs do.
  std::string encode(const std::u16string& text) {
    if (utf8_) return encodeUtf8(text);
    std::u16string escaped;
    for (char16_t u : text) {
      // For windows-1252 the page is taken as ASCII, A0 to FF, the euro sign and U+0081. So é goes
      // out as one byte, while U+0421 becomes "\U+0421". The loop runs over UTF-16 units, so an
      // emoji turns into two escapes, one per surrogate.
      bool inPage = japanese_ ? inJapanesePage(u)
                              : u < 0x80 || (u >= 0xA0 && u <= 0xFF) || u == 0x20AC || u == 0x0081;
      if (inPage) {
        escaped += u;
      } else {
        escaped += u"\\U+";
        for (char c : hexByte(u >> 8) + hexByte(u & 0xFF)) escaped += static_cast<char16_t>(c);
      }
    }
    return page_.encode(escaped);
  }

  // A character windows-932 holds: it comes back from its bytes (a surrogate never does).
  bool inJapanesePage(char16_t u) const {
    if (u >= 0xD800 && u <= 0xDFFF) return false;
    const std::u16string one(1, u);
    const std::string bytes = page_.encode(one);
    // A result of "?" is taken to mean that the page lacks the character, so a real question mark
    // has to be let through first. Decoding back also rejects a character that was merely replaced
    // by a similar one.
    return u == u'?' || (bytes != "?" && page_.decode(bytes) == one);
  }

  std::u16string words(int count, bool withCodes) {
    std::u16string text;
    for (int i = 0; i < count; ++i) {
      // About one word in four gets a code before it, and one in three has no space after it, so
      // pieces also run together.
      if (withCodes && pick(4) == 0) text += kCodes[pick(std::size(kCodes))];
      text += japanese_ && pick(2) == 0 ? kJapaneseWords[pick(std::size(kJapaneseWords))]
                                        : kWords[pick(std::size(kWords))];
      if (pick(3)) text += u' ';
    }
    return text;
  }

  void common(const char* type, const char* subclass) {
    pair("  0", type);
    pair("  5", handle());
    pair("100", "AcDbEntity");
    pair("  8", encode(layers_[pick(std::size(layers_))]));
    pair("100", subclass);
    pair(" 10", number());
    pair(" 20", number());
    pair(" 30", "0.0");
  }

  void line() {
    common("LINE", "AcDbLine");
    pair(" 11", number());
    pair(" 21", number());
    pair(" 31", "0.0");
  }

  void text() {
    common("TEXT", "AcDbText");
    pair(" 40", "2.5");
    int kind = pick(10);
    // One text in ten is empty and one in ten a single space; the rest have 1 to 5 words without
    // inline codes.
    std::u16string value = kind == 0 ? u"" : kind == 1 ? u" " : words(1 + pick(5), false);
    pair("  1", encode(value));
    pair("100", "AcDbText");
  }

  // Long values are cut into group-3 chunks of 250 characters, never inside a character.
  void mtext() {
    common("MTEXT", "AcDbMText");
    pair(" 40", "2.5");
    pair(" 41", "100.0");
    // A quarter of the values get 60 to 259 words, the others 1 to 12, so both split and unsplit
    // values turn up.
    std::u16string value = words(pick(4) == 0 ? 60 + pick(200) : 1 + pick(12), true);
    std::size_t start = 0;
    // Goes on while more than 250 UTF-16 units remain, so group 1 gets the last 1 to 250. Without
    // surrogates at the cuts, 600 units become 250, 250 and 100, in groups 3, 3 and 1. An inline
    // code may fall across two chunks.
    while (value.size() - start > 250) {
      std::size_t len = 250;
      if (value[start + len - 1] >= 0xD800 && value[start + len - 1] <= 0xDBFF) --len;
      pair("  3", encode(value.substr(start, len)));
      start += len;
    }
    pair("  1", encode(value.substr(start)));
  }

  std::mt19937 rng_;
  std::int32_t version_;
  bool utf8_;
  // Has to stay declared before page_: members are initialized in the order of their declaration,
  // and page_ is opened according to this flag.
  bool japanese_;
  CodePage page_;
  std::string eol_;
  std::string out_;
  int handle_ = 0x20;
  // Serves both the layer table and group 8 of the entities, so the names match. The last two hold
  // characters outside windows-1252, which are written as escapes in those drawings.
  const std::u16string layers_[4] = {u"0", u"Walls", u"\u0421\u0442\u0435\u043D\u044B",
                                     u"\u5E03\u5C40 \u00E9"};
};

TEST(GeneratedRoundTrip, DrawingsComeBackAsTheyWere) {
  // A drawing's seed is base * 1000 + i: the default base of 1 gives 1000 to 1047, and a trace
  // with seed 2013 is repeated with LEXDRAFT_SEED=2. A value that doesn't start with a number
  // gives base 0.
  const unsigned base = std::getenv("LEXDRAFT_SEED") ? std::atoi(std::getenv("LEXDRAFT_SEED")) : 1;
  TempDir dir;
  std::string jobs;
  // The fallback code page: the drawings name theirs.
  const CodePageChoice ansi = CodePageChoice::fromDrawing(CodePage::windows1252());
  bool backslashSecondBytes = false;  // the windows-932 drawings hold them somewhere
  // Drawings 0 to 35 alternate between UTF-8 and windows-1252, and 36 to 47 are windows-932. Line
  // ends go by i % 3, so all three encodings come with LF and with CRLF.
  for (unsigned i = 0; i < 48; ++i) {
    const unsigned seed = base * 1000 + i;
    const Encoding encoding = i >= 36     ? Encoding::Windows932
                              : i % 2 == 0 ? Encoding::Utf8
                                           : Encoding::Windows1252;
    const bool utf8 = encoding == Encoding::Utf8;
    const bool lfOnly = i % 3 == 0;
    // AC1018 is the last version that stores texts in the code page; AC1015 the commonest.
    const std::int32_t version = utf8 ? 1027 : (i / 2) % 2 == 0 ? 1015 : 1018;
    const CodePage page =
        CodePage::open(encoding == Encoding::Windows932 ? "windows-932" : "windows-1252");
    SCOPED_TRACE("seed " + std::to_string(seed) + " AC" + std::to_string(version) + " " +
                 (utf8 ? "" : page.name()) + (lfOnly ? " LF" : " CRLF"));
    const std::string stem = dir.file("g" + std::to_string(seed));
    const std::string drawing = DrawingGenerator(seed, encoding, version, lfOnly).drawing(120);
    testing::writeFile(stem + ".dxf", drawing);
    if (encoding == Encoding::Windows932)
      backslashSecondBytes = backslashSecondBytes || drawing.find("\x95\x5C") != std::string::npos;

    RecordingInterface ui;
    Options options;
    // True for i = 1, 5, 9 and so on. These are odd and have an even i / 2, so the option is tried
    // on AC1015 drawings in a code page and not on UTF-8 ones. Both commands get the same options.
    options.otherObjects = i % 4 == 1;
    CommandOutcome extracted = extractSelection("", {{stem + ".dxf", true}}, options, ansi, ui);
    ASSERT_FALSE(extracted.failed) << extracted.failureCause;
    CommandOutcome rebuilt =
        reconstructSelection("", {{stem + "-trans1.txt", true}}, options, ansi, ui);
    ASSERT_FALSE(rebuilt.failed) << rebuilt.failureCause;
    EXPECT_EQ(rebuilt.missingSegments, 0u);

    const std::string target = stem + "-trans.dxf";

    if (utf8) {
      EXPECT_EQ(testing::compareLines(stem + ".dxf", stem + "-trans2.txt", target), "");
    } else {
      EXPECT_EQ(testing::compareTexts(stem + ".dxf", target, version, page), "");
    }
    jobs += stem + ".dxf\t" + target + "\n";
  }
  // Makes sure that the random choices did put 表 into a windows-932 drawing; otherwise the
  // backslash byte could go untested unnoticed.
  EXPECT_TRUE(backslashSecondBytes);
  // Generated drawings are all readable: none may be skipped (the outside reader runs on Linux).
  if (testing::canRunPythonHelpers()) {
    // Comes after the loop because jobs lists the pairs of all drawings, which dir keeps until the
    // test ends. The 48 is the number of drawings in the loop and has to change with it.
    EXPECT_EQ(testing::compareWithDxfReader(jobs, dir.path().string(), 48), "");
  }
}

}  // namespace
}  // namespace lexdraft
