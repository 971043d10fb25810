// Round trip over generated drawings: random mixes of entities, texts of any script, inline codes,
// long MTEXT values, empty values and LF-only line ends. Extraction followed by re-construction
// without translating gives the drawing back, and an outside DXF reader sees the same texts.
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
const std::u16string kCodes[] = {u"\\P",      u"{\\fArial|b0|i0|c0|p34;",
                                 u"}",        u"\\H2.5x;",
                                 u"\\C1;",    u"\\L",
                                 u"\\l",      u"\\~",
                                 u"{\\O",     u"\\pxqc;",
                                 u"\\U+00E9", u"^I",
                                 u"{",        u"|"};

class DrawingGenerator {
 public:
  DrawingGenerator(unsigned seed, bool utf8, bool lfOnly)
      : rng_(seed), utf8_(utf8), eol_(lfOnly ? "\n" : "\r\n") {}

  std::string drawing(int entities) {
    out_.clear();
    pair("  0", "SECTION");
    pair("  2", "HEADER");
    pair("  9", "$ACADVER");
    pair("  1", utf8_ ? "AC1027" : "AC1015");
    pair("  9", "$DWGCODEPAGE");
    pair("  3", "ANSI_1252");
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
  std::string number() { return std::to_string(pick(100000) / 100.0).substr(0, 9); }
  std::string handle() { return fmtHex(++handle_); }
  static std::string fmtHex(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", n);
    return buffer;
  }

  void pair(const std::string& code, const std::string& value) {
    out_ += code + eol_ + value + eol_;
  }

  // Drawings up to AC1018 hold windows-1252 bytes and escape everything else, as CAD programs do.
  std::string encode(const std::u16string& text) {
    if (utf8_) return encodeUtf8(text);
    std::u16string escaped;
    for (char16_t u : text) {
      bool inPage = u < 0x80 || (u >= 0xA0 && u <= 0xFF) || u == 0x20AC || u == 0x0081;
      if (inPage) {
        escaped += u;
      } else {
        escaped += u"\\U+";
        for (char c : hexByte(u >> 8) + hexByte(u & 0xFF)) escaped += static_cast<char16_t>(c);
      }
    }
    return CodePage::windows1252().encode(escaped);
  }

  std::u16string words(int count, bool withCodes) {
    std::u16string text;
    for (int i = 0; i < count; ++i) {
      if (withCodes && pick(4) == 0) text += kCodes[pick(std::size(kCodes))];
      text += kWords[pick(std::size(kWords))];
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
    std::u16string value = kind == 0 ? u"" : kind == 1 ? u" " : words(1 + pick(5), false);
    pair("  1", encode(value));
    pair("100", "AcDbText");
  }

  // Long values are cut into group-3 chunks of 250 characters, never inside a character.
  void mtext() {
    common("MTEXT", "AcDbMText");
    pair(" 40", "2.5");
    pair(" 41", "100.0");
    std::u16string value = words(pick(4) == 0 ? 60 + pick(200) : 1 + pick(12), true);
    std::size_t start = 0;
    while (value.size() - start > 250) {
      std::size_t len = 250;
      if (value[start + len - 1] >= 0xD800 && value[start + len - 1] <= 0xDBFF) --len;
      pair("  3", encode(value.substr(start, len)));
      start += len;
    }
    pair("  1", encode(value.substr(start)));
  }

  std::mt19937 rng_;
  bool utf8_;
  std::string eol_;
  std::string out_;
  int handle_ = 0x20;
  const std::u16string layers_[4] = {u"0", u"Walls", u"\u0421\u0442\u0435\u043D\u044B",
                                     u"\u5E03\u5C40 \u00E9"};
};

TEST(GeneratedRoundTrip, DrawingsComeBackAsTheyWere) {
  const unsigned base = std::getenv("LEXDRAFT_SEED") ? std::atoi(std::getenv("LEXDRAFT_SEED")) : 1;
  TempDir dir;
  std::string jobs;
  const CodePage ansi = CodePage::windows1252();
  for (unsigned i = 0; i < 36; ++i) {
    const unsigned seed = base * 1000 + i;
    const bool utf8 = i % 2 == 0;
    const bool lfOnly = i % 3 == 0;
    SCOPED_TRACE("seed " + std::to_string(seed) + (utf8 ? " AC1027" : " AC1015") +
                 (lfOnly ? " LF" : " CRLF"));
    const std::string stem = dir.file("g" + std::to_string(seed));
    testing::writeFile(stem + ".dxf", DrawingGenerator(seed, utf8, lfOnly).drawing(120));

    RecordingInterface ui;
    Options options;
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
      EXPECT_EQ(testing::compareTexts(stem + ".dxf", target, utf8 ? 1027 : 1015, ansi), "");
    }
    jobs += stem + ".dxf\t" + target + "\n";
  }
  EXPECT_EQ(testing::compareWithDxfReader(jobs, dir.path().string()), "");
}

}  // namespace
}  // namespace lexdraft
