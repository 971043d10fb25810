#include "engines/xliff_extraction.h"

#include <charconv>
#include <string>
#include <string_view>

#include "drawing_scanner.h"
#include "inline_codes.h"
#include "skeleton_copy.h"
#include "foundations/codecs.h"
#include "foundations/error.h"
#include "foundations/text_escapes.h"

namespace lexdraft {
namespace {

// The group code of a code line, as far as the notes need it; -1 for any other.
int noteGroupCode(std::string_view line) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
  int code = -1;
  auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), code);
  if (error != std::errc() || end != line.data() + line.size()) return -1;
  return code == 0 || code == 5 || code == 8 ? code : -1;
}

// Every drawing line to the skeleton, a value with text as one identifier; each such value to the
// XLIFF file as a unit. Lines alternate group code and value, and every line reaches the sink
// once (copyLine, chunkPlace or the value's endValue), so the sink follows which is which to note
// each object's type, handle and layer.
class XliffSink {
 public:
  explicit XliffSink(XliffScanTarget& target)
      : target_(target),
        skeleton_(target.skeletonFile),
        lines_(target.skeletonFile, target.ver, target.ansi) {}

  [[gnu::always_inline]] void copyLine(std::string_view line) {
    lines_.copyLine(line);
    if (codeLine_) {
      pendingCode_ = line.size() <= 6 ? noteGroupCode(line) : -1;
    } else if (pendingCode_ >= 0) {
      noteValue(line);
    }
    codeLine_ = !codeLine_;
  }

  void chunkPlace() {
    skeleton_.write(u"\r\n");
    codeLine_ = true;
  }

  void code(std::u16string_view run) {
    xliff::appendPiece(unit_.source, Piece::Kind::Code, run);
    codes_ += run;
  }

  void segment(std::u16string_view text, std::uint64_t, std::u16string_view coordinates) {
    resolved_.clear();
    appendResolvedEscapes(text, resolved_);
    xliff::appendPiece(unit_.source, Piece::Kind::Text, resolved_);
    noteCoordinates(coordinates);
  }

  void asciiSegment(std::string_view text, std::uint64_t, std::u16string_view coordinates) {
    resolved_.assign(text.begin(), text.end());
    xliff::appendPiece(unit_.source, Piece::Kind::Text, resolved_);
    noteCoordinates(coordinates);
  }

  void endValue() {
    if (hasText_) {
      writeUnit();
    } else {
      skeleton_.write(codes_);
    }
    skeleton_.write(u"\r\n");
    unit_.source.clear();
    codes_.clear();
    hasText_ = false;
    codeLine_ = true;
  }

  std::uint64_t units() const { return units_; }

 private:
  void noteCoordinates(std::u16string_view coordinates) {
    if (!hasText_ && target_.options.includeCoordinates && !coordinates.empty()) {
      // The scanner writes "(x,y,z)".
      if (coordinates.front() == u'(') coordinates.remove_prefix(1);
      if (!coordinates.empty() && coordinates.back() == u')') coordinates.remove_suffix(1);
      unit_.notes.insertionPoint = std::u16string(coordinates);
    } else if (!hasText_) {
      unit_.notes.insertionPoint.reset();
    }
    hasText_ = true;
  }

  [[gnu::noinline]] void noteValue(std::string_view line) {
    std::u16string value;
    appendDecodedDrawingText(line, target_.ver, target_.ansi, value);
    switch (pendingCode_) {
      case 0:
        object_.objectType = value == u"ACAD_TABLE" ? u"table cell" : value;
        object_.layer.clear();
        object_.handle.clear();
        break;
      case 5:
        object_.handle = value;
        break;
      case 8:
        object_.layer = value;
        break;
    }
    pendingCode_ = -1;
  }

  void writeUnit() {
    if (++units_ > kMaxSegmentsPerDrawing) {
      throw Error("", 0,
                  "the drawing holds more than 999,999 texts, more than a translation file can "
                  "number");
    }
    std::uint64_t number = units_;
    for (int i = 7; i >= 2; --i) {
      identifier_[i] = static_cast<char16_t>(u'0' + number % 10);
      number /= 10;
    }
    skeleton_.write(std::u16string_view(identifier_, 10));
    unit_.id = units_;
    std::optional<std::u16string> point = std::move(unit_.notes.insertionPoint);
    unit_.notes = object_;
    unit_.notes.insertionPoint = std::move(point);
    target_.xliff.writeUnit(unit_);
  }

  XliffScanTarget& target_;
  UnicodeLineWriter& skeleton_;
  scanning::SkeletonCopy lines_;
  bool codeLine_ = true;  // the next line is a group code
  int pendingCode_ = -1;  // the group code of a note's value, when the next line is one
  UnitNotes object_;      // the current object's type, handle and layer
  Unit unit_;
  std::u16string codes_;  // the value's codes, for a value without text
  bool hasText_ = false;
  std::u16string resolved_;
  std::uint64_t units_ = 0;
  char16_t identifier_[10] = {u'#', u'#', 0, 0, 0, 0, 0, 0, u'#', u'#'};
};

}  // namespace

std::uint64_t scanDrawingToXliff(AnsiLineReader& lines, XliffScanTarget& target) {
  XliffSink sink(target);
  scanning::DrawingScanner<XliffSink> scanner(sink, target.ver, target.ansi, target.options,
                                              target.onTenthSegment);
  scanner.scan(lines);
  return sink.units();
}

}  // namespace lexdraft
