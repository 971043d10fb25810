// A translated drawing against its original: matching, marks, overflow ratios and the report.
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "preview/compare.h"
#include "preview/fonts.h"
#include "preview/model/drawing_loader.h"
#include "preview/preview.h"
#include "preview/report.h"
#include "preview_test_support.h"

namespace lexdraft::preview {
namespace {

using testing::Groups;
using testing::TempFolder;
using testing::utf8;

// An empty handle leaves group 5 out altogether, which makes the comparison fall back on matching
// by order. The insertion point is always the origin, since only the value and its width matter to
// these tests.
Groups text(const std::string& handle, const std::string& value, const std::string& layer = "T") {
  Groups g = {{0, "TEXT"}};
  if (!handle.empty()) g.push_back({5, handle});
  g.insert(g.end(), {{8, layer}, {10, "0"}, {20, "0"}, {40, "2"}, {1, value}});
  return g;
}

// The text height (group 40) is 1, so the reference width in group 41 amounts to a multiple of the
// text height. A width of 0 stands for no reference width.
Groups mtext(const std::string& handle, const std::string& value, double width) {
  return {{0, "MTEXT"},
          {5, handle},
          {8, "M"},
          {10, "0"},
          {20, "0"},
          {40, "1"},
          {41, std::to_string(width)},
          {1, value}};
}

// Keeps the parts in the order given. Matching without handles and the indices into marks both
// depend on that order.
Groups join(std::initializer_list<Groups> parts) {
  Groups out;
  for (const Groups& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Layout and expected widths both take their font from fonts_, so the ratios a test works out can
// be held against those of the comparison on whatever fonts the machine has.
class CompareTest : public ::testing::Test {
 protected:
  // Each call writes X.dxf and X-trans.dxf anew and replaces both drawings, so a test may call it
  // several times and keep only the returned results.
  Comparison compare(const Groups& original, const Groups& translation) {
    // Texts in UTF-8, as a drawing above AC1018 has them.
    original_ = testing::loadText(folder_, testing::entitiesDrawing(original, "AC1027"), "X.dxf");
    translation_ =
        testing::loadText(folder_, testing::entitiesDrawing(translation, "AC1027"), "X-trans.dxf");
    // The layouter is built on the original alone, and the texts of both drawings are compared
    // through it.
    TextLayouter layouter(original_, fonts_);
    return compareDrawings(original_, translation_, layouter);
  }
  // The advance is in the units of the design font, not of the drawing, so it means something only
  // in a ratio: to another such width, or to the cap height of the same font.
  double width(const QString& text) const {
    return QFontMetricsF(FontChooser::designFont(fonts_.sansFamily())).horizontalAdvance(text);
  }

  // Declared first and so destroyed last: the files stay on disk until the drawings loaded from
  // them are gone.
  TempFolder folder_;
  FontChooser fonts_;
  Drawing original_, translation_;
};

TEST_F(CompareTest, WidthRatiosFlagTextsOverTenPercentWider) {
  struct Case {
    const char* original;
    const char* translation;
    bool changed, flagged;
  };
  // The strings of the last case differ only by %%u, which switches underlining and shows no
  // character. A text therefore counts as changed by what it shows, not by its raw value.
  const Case cases[] = {
      {"Door", "Door", false, false},           {"Door", "Puerta de entrada", true, true},
      {"Section", "Secci\u00F3n", true, false},  // a little wider, within the tolerance
      {"Window", "Fenster", true, false},        // narrower
      {"%%u45%%d", "45%%d", false, false},       // shown the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.translation);
    Comparison result = compare(text("1A", c.original), text("1A", c.translation));
    EXPECT_EQ(result.texts, 1u);
    EXPECT_EQ(result.matched, 1u);
    EXPECT_EQ(result.changed, c.changed ? 1u : 0u);
    ASSERT_EQ(result.flagged.size(), c.flagged ? 1u : 0u);
    // An overflowing text is counted in changed as well, but it carries one mark only, and
    // Overflow takes precedence over Changed.
    TextMark expected = c.flagged   ? TextMark::Overflow
                        : c.changed ? TextMark::Changed
                                    : TextMark::None;
    EXPECT_EQ(result.marks.at(0), expected);
  }
  Comparison result = compare(text("1A", "Door"), text("1A", "Puerta de entrada"));
  const FlaggedText& f = result.flagged.at(0);
  EXPECT_EQ(utf8(f.handle), "1A");
  EXPECT_EQ(utf8(f.layer), "T");
  EXPECT_EQ(utf8(f.original), "Door");
  EXPECT_EQ(utf8(f.translation), "Puerta de entrada");
  EXPECT_FALSE(f.multiline);
  // Qt's layout and its font metrics round blanks a little differently.
  double expected = width("Puerta de entrada") / width("Door");
  EXPECT_NEAR(f.ratio, expected, expected * 0.01);
}

TEST_F(CompareTest, WrappedMTextIsFlaggedByItsLineCount) {
  // With a text height of 1, the advance divided by the cap height is the width in drawing units:
  // an advance of 60 at a cap height of 10 would give 6.
  const double words = width("aaaa bbbb") * 1.0 /
                       QFontMetricsF(FontChooser::designFont(fonts_.sansFamily())).capHeight();
  const std::string fits = std::to_string(words * 1.02);
  // The same words in the other order need about the same room, and the 2 percent added to the
  // reference width keeps them from wrapping.
  Comparison same =
      compare(mtext("2B", "aaaa bbbb", words * 1.02), mtext("2B", "bbbb aaaa", words * 1.02));
  EXPECT_EQ(same.changed, 1u);
  EXPECT_TRUE(same.flagged.empty());  // still one line
  // Four words in a width that holds two wrap onto a second line: 2 lines against 1 give the ratio
  // 2.0, exact because it comes from whole counts.
  Comparison more = compare(mtext("2B", "aaaa bbbb", words * 1.02),
                            mtext("2B", "aaaa bbbb cccc dddd", words * 1.02));
  ASSERT_EQ(more.flagged.size(), 1u);
  EXPECT_TRUE(more.flagged[0].multiline);
  EXPECT_TRUE(more.flagged[0].ratioOfLines);
  EXPECT_DOUBLE_EQ(more.flagged[0].ratio, 2.0);
  EXPECT_EQ(utf8(more.flagged[0].translation), "aaaa bbbb cccc dddd");
}

// At a reference width of 1000 and a height of 1 none of these texts wraps. The line counts stay
// equal, and by them alone a longer single line would go unnoticed.
TEST_F(CompareTest, SingleLineMTextIsFlaggedByItsWidthWhateverItsReferenceWidth) {
  // A title block's field: a reference width far wider than any of its texts.
  struct Case {
    const char* original;
    const char* translation;
    double referenceWidth;
    bool flagged;
  };
  const Case cases[] = {
      {"Door", "Puerta de entrada", 1000, true},
      {"Section", "Secci\u00F3n", 1000, false},  // within the tolerance
      {"Door", "Puerta de entrada", 0, true},    // no reference width: the width as for a TEXT
      // Two lines stay two lines: only a single line is measured by its width.
      {"A\\Pb", "A much longer first line\\Pb", 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.translation);
    Comparison result = compare(mtext("3C", c.original, c.referenceWidth),
                                mtext("3C", c.translation, c.referenceWidth));
    // Each pair differs in its shown text, so the unflagged cases still count as changed.
    EXPECT_EQ(result.changed, 1u);
    ASSERT_EQ(result.flagged.size(), c.flagged ? 1u : 0u);
    EXPECT_EQ(result.marks.at(0), c.flagged ? TextMark::Overflow : TextMark::Changed);
    if (!c.flagged) continue;
    const FlaggedText& f = result.flagged[0];
    // The two fields are independent: multiline tells that the entity is an MTEXT, ratioOfLines
    // whether its ratio was taken from lines or from widths.
    EXPECT_TRUE(f.multiline);
    EXPECT_FALSE(f.ratioOfLines);
    double expected = width("Puerta de entrada") / width("Door");
    EXPECT_NEAR(f.ratio, expected, expected * 0.01);
  }
}

TEST_F(CompareTest, MatchingByHandleElseByOrderWithinTheOwner) {
  // Handles: order does not matter.
  Comparison byHandle = compare(join({text("A", "one"), text("B", "two")}),
                                join({text("B", "two"), text("A", "uno")}));
  // Pairing by position would set "one" against "two" and "two" against "uno" and report two
  // changes; by handle only A differs.
  EXPECT_EQ(byHandle.matched, 2u);
  EXPECT_EQ(byHandle.changed, 1u);
  EXPECT_EQ(byHandle.marks.at(1), TextMark::Changed);  // the second text of the translation
  EXPECT_EQ(byHandle.marks.at(0), TextMark::None);
  // No handles: the n-th text of the model space matches the n-th.
  Comparison byOrder =
      compare(join({text("", "one"), text("", "two")}), join({text("", "one"), text("", "dos")}));
  EXPECT_EQ(byOrder.matched, 2u);
  EXPECT_EQ(byOrder.marks.at(1), TextMark::Changed);
  // A handle the original does not have, and a TEXT that was an MTEXT, are not matched.
  Comparison unmatched = compare(join({text("A", "one"), mtext("C", "x", 0)}),
                                 join({text("Z", "one"), text("C", "x")}));
  // Z has the place and the value of the original's A and still finds no partner, so a text with
  // an unknown handle does not fall back on its position. C exists in both drawings, but as
  // different kinds of entity.
  EXPECT_EQ(unmatched.matched, 0u);
}

TEST_F(CompareTest, TextsInBlocksAndAttributesAreCompared) {
  // Built from raw groups because entitiesDrawing has no BLOCKS section. The ATTRIB follows its
  // INSERT, announced by group 66 and closed by SEQEND.
  auto drawing = [](const std::string& inBlock, const std::string& attribute) {
    return testing::drawingText(join({
        {{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"}, {10, "0"}, {20, "0"}},
        text("B1", inBlock),
        {{0, "ATTDEF"}, {5, "B2"}, {1, "default"}, {2, "TAG"}, {40, "1"}},
        {{0, "ENDBLK"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}},
        {{0, "INSERT"}, {5, "I1"}, {2, "B"}, {66, "1"}, {10, "0"}, {20, "0"}},
        {{0, "ATTRIB"}, {5, "A1"}, {8, "Tags"}, {1, attribute}, {2, "TAG"}, {40, "1"}},
        {{0, "SEQEND"}, {0, "ENDSEC"}, {0, "EOF"}},
    }));
  };
  Drawing original = testing::loadText(folder_, drawing("Kitchen", "Room 1"), "A.dxf");
  Drawing translated =
      testing::loadText(folder_, drawing("Kitchen", "Habitacion numero uno"), "A-trans.dxf");
  TextLayouter layouter(original, fonts_);
  Comparison result = compareDrawings(original, translated, layouter);
  EXPECT_EQ(result.texts, 2u);  // the ATTDEF is not drawn
  ASSERT_EQ(result.flagged.size(), 1u);
  // Only the attribute's value differs between the two drawings. Its layer comes from its own
  // group 8; the INSERT names none.
  EXPECT_EQ(utf8(result.flagged[0].handle), "A1");
  EXPECT_EQ(utf8(result.flagged[0].layer), "Tags");
}

TEST(Report, JsonListsFlaggedTextsWithEscapes) {
  Comparison c;
  c.texts = 3;
  c.matched = 3;
  c.changed = 2;
  // ratioOfLines keeps its default here, for which the report gives the measure as "width";
  // multiline false gives the kind "TEXT".
  c.flagged.push_back({u"1F", u"Text", u"Say \"hi\"", u"Di \u00ABhola\u00BB\nahora", false, 1.25});
  std::string json = reportJson({"X-trans.dxf", "X.dxf", "X-trans.png", "UTF-8"}, &c);
  EXPECT_NE(json.find("\"texts\": 3"), std::string::npos);
  EXPECT_NE(json.find("\"changed\": 2"), std::string::npos);
  // One exact string pins the order of the fields, the three decimals of the ratio and the
  // escapes: quotes and the line break are escaped, while the guillemets stay as UTF-8.
  EXPECT_NE(json.find("{\"handle\": \"1F\", \"layer\": \"Text\", \"kind\": \"TEXT\", "
                      "\"original\": \"Say \\\"hi\\\"\", \"translation\": \"Di \u00ABhola\u00BB"
                      "\\nahora\", \"ratio\": 1.250, \"measure\": \"width\"}"),
            std::string::npos)
      << json;
  Comparison none;
  EXPECT_NE(reportJson({"a", "b", "c", "UTF-8"}, &none).find("\"flagged\": []"), std::string::npos);
  // A tab has a short escape of its own; the control character 1 takes the four-digit form.
  EXPECT_EQ(jsonString(std::string_view("tab\there\x01")), "\"tab\\there\\u0001\"");
}

TEST(PreviewPaths, OriginalBesideTheTranslationAndDefaultOutput) {
  TempFolder folder;
  // Empty files are enough, as only their names and presence count here.
  testing::writeBytes(folder.file("Plan.dxf"), "");
  testing::writeBytes(folder.file("Plan-trans.dxf"), "");
  testing::writeBytes(folder.file("Lone-trans.dxf"), "");
  EXPECT_EQ(originalBeside(folder.file("Plan-trans.dxf")), folder.file("Plan.dxf"));
  EXPECT_EQ(originalBeside(folder.file("Lone-trans.dxf")), std::nullopt);
  // Plan.dxf does not end in "-trans", so it has no original even though a translation lies beside
  // it.
  EXPECT_EQ(originalBeside(folder.file("Plan.dxf")), std::nullopt);
  // The dot in the folder's name must not be taken for the start of an extension, which shows in
  // the second case, where the file has none.
  EXPECT_EQ(defaultOutputFor("/a.b/Plan.dxf"), "/a.b/Plan-preview.png");
  EXPECT_EQ(defaultOutputFor("/a.b/Plan"), "/a.b/Plan-preview.png");
}

}  // namespace
}  // namespace lexdraft::preview
