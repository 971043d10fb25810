// The sink that writes the translation file pair, for the scanner and for the thread that writes
// the pair behind it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engines/extraction_scanner.h"
#include "skeleton_copy.h"
#include "foundations/error.h"
#include "foundations/line_writer.h"
#include "foundations/text_escapes.h"
#include "foundations/utf16_search.h"

namespace lexdraft::scanning {

// The translation file pair: every drawing line goes to the skeleton, with each segment replaced
// by its identifier; every segment goes to the text file under its identifier.
class PairSink {
 public:
  explicit PairSink(ScanTarget& target)
      : text_(target.textFile),
        skeleton_(target.skeletonFile),
        lines_(target.skeletonFile, target.ver, target.ansi) {}

  [[gnu::always_inline]] void copyLine(std::string_view line) { lines_.copyLine(line); }
  // Lines of bytes 01 to 7F ended by CR LF are their own UTF-16 characters, line ends included.
  static constexpr bool kLineRunsOfAnyBytes = false;
  void copyLineRun(std::string_view lines) { skeleton_.writeAscii(lines); }

  void chunkPlace() { skeleton_.write(u"\r\n"); }
  void code(std::u16string_view run) { skeleton_.write(run); }
  void endValue() { skeleton_.write(u"\r\n"); }

  void segment(std::u16string_view text, std::uint64_t number, std::u16string_view coordinates) {
    writeIdentifierLine(number, coordinates);
    std::u16string_view resolved = text;
    if (findUnit(text, 0, u'\\') != text.size()) {
      resolved_.clear();
      appendResolvedEscapes(text, resolved_);
      resolved = resolved_;
    }
    writeTextLine(resolved);
    skeleton_.write(identifier_);
  }

  void asciiSegment(std::string_view text, std::uint64_t number,
                    std::u16string_view coordinates) {
    writeIdentifierLine(number, coordinates);
    if (text.find('\r') == std::string_view::npos) {
      text_.writeAsciiLine(text);
    } else {
      resolved_.assign(text.begin(), text.end());
      writeTextLine(resolved_);
    }
    skeleton_.write(identifier_);
  }

 private:
  void writeIdentifierLine(std::uint64_t number, std::u16string_view coordinates) {
    if (number > kMaxSegmentsPerDrawing) {
      throw Error("", 0,
                  "the drawing holds more than 999,999 text segments, more than a translation "
                  "file can number");
    }
    if (number == identifierNumber_ + 1) {
      // Segments come numbered one after another: count up in place.
      int i = 7;
      while (identifierUnits_[i] == u'9') identifierUnits_[i--] = u'0';
      ++identifierUnits_[i];
    } else {
      std::uint64_t rest = number;
      for (int i = 7; i >= 2; --i) {
        identifierUnits_[i] = static_cast<char16_t>(u'0' + rest % 10);
        rest /= 10;
      }
    }
    identifierNumber_ = number;
    text_.write(identifier_);
    text_.writeLine(coordinates);
  }

  // NUL, LF and CR stay escapes, so that the text file keeps one line per segment.
  void writeTextLine(std::u16string_view text) {
    std::size_t at = findNulOrLineBreak(text, 0);
    if (at == text.size()) {
      text_.writeLine(text);
      return;
    }
    escaped_.assign(text.substr(0, at));
    appendLineBreaksEscaped(text.substr(at), escaped_);
    text_.writeLine(escaped_);
  }

  UnicodeLineWriter& text_;
  UnicodeLineWriter& skeleton_;
  scanning::SkeletonCopy lines_;
  char16_t identifierUnits_[10] = {u'#', u'#', u'0', u'0', u'0', u'0', u'0', u'0', u'#', u'#'};
  std::uint64_t identifierNumber_ = 0;  // the number identifierUnits_ holds
  std::u16string_view identifier_{identifierUnits_, 10};
  std::u16string resolved_;
  std::u16string escaped_;
};

}  // namespace lexdraft::scanning
