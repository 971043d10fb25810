// The one scanner behind extraction and the word count: it walks a drawing's lines, finds the text
// values of the chosen objects, joins MTEXT chunks, cuts each value into formatting runs and
// segments, numbers the segments and deselects the object after its first one. What becomes of
// lines, runs and segments is the sink's: the translation file pair, or a word tally.
//
// A sink has these members:
//   void copyLine(std::string_view line);      a drawing line that is no text value
//   void chunkPlace();                         where an MTEXT chunk joined to the next value stood
//   void code(std::u16string_view run);        a formatting run, as written
//   void segment(std::u16string_view text, std::uint64_t number, std::u16string_view coordinates);
//                                              a segment as written, escapes unresolved
//   void asciiSegment(std::string_view text, std::uint64_t number,
//                     std::u16string_view coordinates);
//                                              a whole value of bytes 01 to 7F without any of
//                                              "\ { | }": one segment, the characters of its bytes
//   void endValue();                           after the last run or segment of a value
//
// A sink may instead cut values itself (the count does, on its counting thread):
//   void value(std::u16string_view decoded);   a decoded value that holds a segment, from its
//                                              first segment on (the formatting runs before it
//                                              left out); its segments are neither numbered nor
//                                              counted here
// or take every whole value to cut later (extraction behind the scanner):
//   void wholeValue(std::u16string_view decoded, std::size_t firstSegment,
//                   std::u16string_view coordinates);
//                                              firstSegment as firstTextPiece gives it
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engines/extraction_scanner.h"
#include "engines/formatting_runs.h"
#include "formatting_runs_walk.h"
#include "foundations/code_page.h"
#include "foundations/codecs.h"
#include "foundations/error.h"
#include "foundations/line_reader.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lexdraft::scanning {

// True when every byte is 01 to 7F and none is "\", "{", "|" or "}": such a value splits into one
// Text piece, and resolving its escapes changes nothing.
bool isPlainAsciiText(std::string_view bytes);
// Whether the code page gives bytes 01 to 7F the characters of the same value.
bool decodesAsciiAsItself(const CodePage& ansi);

// Text is "AcDbText"; TextWithoutSubclass the text markers that are no subclass lines ("TEXT",
// "CELL_VALUE", "ACFD_FIELD_VALUE").
enum class Marker { None, Text, TextWithoutSubclass, MText, Leader, Other, SubclassOtherCase };

// Whole-line comparison with a literal; the fixed length lets the compiler compare in place.
template <std::size_t N>
bool is(std::string_view line, const char (&literal)[N]) {
  return line.size() == N - 1 && std::memcmp(line.data(), literal, N - 1) == 0;
}

bool startsWithAcdbAnyCase(std::string_view line);

// Group code 0, which starts every object, however far its writer pads it: held MTEXT chunks must
// not reach past it into another object's text.
inline bool isObjectStartCode(std::string_view line) {
  const std::size_t digit = line.find_first_not_of(' ');
  return digit != std::string_view::npos && digit + 1 == line.size() && line[digit] == '0';
}

// Named markers select by their option; other "AcDb" lines select by the option for other objects.
// A line that begins "acdb" in another case selects nothing but still ends an MTEXT.
[[gnu::always_inline]] inline Marker classifyMarker(std::string_view line) {
  // Most lines are group codes and numbers: every marker is longer than three characters and
  // starts with "A", "T" or "C".
  if (line.size() < 4) return Marker::None;
  switch (line[0]) {
    case 'A':
      if (std::memcmp(line.data(), "AcDb", 4) == 0) {
        if (is(line, "AcDbText")) return Marker::Text;
        if (is(line, "AcDbMText")) return Marker::MText;
        if (is(line, "AcDbMLeader") || is(line, "AcDbAnnotScaleObjectContextData"))
          return Marker::Leader;
        return Marker::Other;
      }
      if (is(line, "ACFD_FIELD_VALUE")) return Marker::TextWithoutSubclass;
      return startsWithAcdbAnyCase(line) ? Marker::SubclassOtherCase : Marker::None;
    case 'a':
      return startsWithAcdbAnyCase(line) ? Marker::SubclassOtherCase : Marker::None;
    case 'T':
      return is(line, "TEXT") ? Marker::TextWithoutSubclass : Marker::None;
    case 'C':
      return is(line, "CELL_VALUE") ? Marker::TextWithoutSubclass : Marker::None;
    default:
      return Marker::None;
  }
}

// A line of three characters (group codes) as one number, so that a line is compared with every
// group code of interest at once.
constexpr std::uint32_t codeKey(const char (&code)[4]) {
  return static_cast<unsigned char>(code[0]) | static_cast<unsigned char>(code[1]) << 8 |
         static_cast<unsigned char>(code[2]) << 16;
}
inline std::uint32_t codeKey(std::string_view line) {
  return static_cast<unsigned char>(line[0]) | static_cast<unsigned char>(line[1]) << 8 |
         static_cast<unsigned char>(line[2]) << 16;
}

inline bool isTextGroupCode(std::string_view line) {
  return is(line, "  1") || is(line, "  3") || is(line, "  4") || is(line, "304");
}

template <class Sink>
class DrawingScanner {
 public:
  DrawingScanner(Sink& sink, std::int32_t ver, const CodePage& ansi, const ScanOptions& options,
                 std::function<void()> onTenthSegment)
      : sink_(sink),
        ver_(ver),
        ansi_(ansi),
        options_(options),
        onTenthSegment_(std::move(onTenthSegment)),
        asciiAsIs_(isUtf8Version(ver) || decodesAsciiAsItself(ansi)) {}

  // Scans every line of the reader. Errors carry the drawing's path and line number.
  void scan(AnsiLineReader& lines) {
    bool ordinary = isOrdinary();
    std::string_view line;
    for (;;) {
      if constexpr (kTakesLineRuns) {
        if (ordinary) ordinary = scanLineRun(lines);
      }
      if (!lines.next(line)) break;
      try {
        if (ordinary) {
          ordinary = scanOrdinaryLine(line);
        } else {
          scanAnyLine(line);
          ordinary = isOrdinary();
        }
      } catch (const Error& e) {
        if (!e.file().empty()) throw;
        throw Error(lines.path(), lines.lineNumber(), e.cause());
      }
    }
    keepHeldChunks();
  }

  // The plain path the short ones are checked against: every line through the step that handles
  // every case, and every value decoded and cut by splitFormattingRuns.
  void scanLineByLine(AnsiLineReader& lines) {
    plainPathOnly_ = true;
    std::string_view line;
    while (lines.next(line)) {
      try {
        scanAnyLine(line);
      } catch (const Error& e) {
        if (!e.file().empty()) throw;
        throw Error(lines.path(), lines.lineNumber(), e.cause());
      }
    }
    keepHeldChunks();
  }

  std::uint64_t segmentCount() const { return segmentCount_; }

 private:
  // Whether scanOrdinaryLine can take the next line: no text value or coordinate due, no MTEXT
  // chunk held, outside HEADER and CLASSES and not after a section code.
  bool isOrdinary() const {
    return !(textNext_ || wantX_ || wantY_ || wantZ_ || previousLineIsSectionCode_ ||
             inHeaderOrClasses_ || !heldLines_.empty());
  }

  // While MTEXT chunks wait for the value they belong to, the lines read are held: whether the
  // chunks become part of that value or stay as they are is known only when it comes.
  void copyLine(std::string_view line) {
    if (heldLines_.empty()) {
      sink_.copyLine(line);
    } else {
      heldLines_.push_back({false, std::string(line)});
    }
  }

  // The chunks joined the value after them: each leaves its place empty.
  void releaseHeldLinesAsChunks() {
    for (const HeldLine& held : heldLines_) {
      if (held.isChunk) {
        sink_.chunkPlace();
      } else {
        sink_.copyLine(held.line);
      }
    }
    heldLines_.clear();
  }

  // The object ended before the value the chunks belong to: they stay in the drawing as written
  // rather than join a text of another object.
  void keepHeldChunks() {
    for (const HeldLine& held : heldLines_) sink_.copyLine(held.line);
    heldLines_.clear();
    chunkText_.clear();
  }

  [[gnu::always_inline]] void selectObject(std::string_view line) {
    switch (classifyMarker(line)) {
      case Marker::Text:
        if (options_.dtext) objectSelected_ = true;
        inMText_ = false;
        break;
      case Marker::TextWithoutSubclass:
        if (options_.dtext) objectSelected_ = true;
        break;
      case Marker::MText:
        if (options_.mtext) objectSelected_ = true;
        inMText_ = true;
        break;
      case Marker::Leader:
        if (options_.leader) objectSelected_ = true;
        inMText_ = false;
        break;
      case Marker::Other:
        objectSelected_ = options_.otherObjects;
        inMText_ = false;
        break;
      case Marker::SubclassOtherCase:
        inMText_ = false;
        break;
      case Marker::None:
        break;
    }
  }

  void trackMText(std::string_view line) {
    if (startsWithAcdbAnyCase(line)) inMText_ = is(line, "AcDbMText");
  }

  // A sink that takes runs of lines in one piece has
  //   void copyLineRun(std::string_view lines);  whole lines with their line ends
  //   static constexpr bool kLineRunsOfAnyBytes;  false: only lines copyLine would write as their
  //                                               bytes (01 to 7F, CR LF, neither empty nor " ")
  static constexpr bool kTakesLineRuns =
      requires(Sink& sink, std::string_view lines) { sink.copyLineRun(lines); };

  // Takes the reader's buffered lines while isOrdinary holds, following them as scanOrdinaryLine
  // does and handing the sink their bytes at once; the line that ends a run is left to the caller.
  // Returns whether isOrdinary still holds.
  bool scanLineRun(AnsiLineReader& lines) {
    const std::string_view block = lines.bufferedLines();
    constexpr std::size_t kGroup = 64;
    std::size_t lineStart = 0;
    std::uint64_t taken = 0;
    bool ordinary = true;
    bool lineUnwritten = false;  // a byte copyLine would not write as it is, before this group
    std::uint64_t crBeforeGroup = 0;  // 1 when the byte before the group under way is a CR
    for (std::size_t group = 0; ordinary && group + kGroup <= block.size(); group += kGroup) {
      const LineBytes bits = lineBytesOf(block.data() + group);
      std::uint64_t feeds = bits.lineFeeds;
      // The common group: every line that ends in it is of bytes 01 to 7F ended by CR LF, so only
      // empty and one-space lines are left to look for.
      bool groupWritten = false;
      if constexpr (!Sink::kLineRunsOfAnyBytes) {
        const std::uint64_t crBefore = bits.carriageReturns << 1 | crBeforeGroup;
        crBeforeGroup = bits.carriageReturns >> (kGroup - 1);
        groupWritten = !lineUnwritten && bits.high == 0 && (feeds & ~crBefore) == 0;
      }
      while (feeds) {
        const std::size_t end = group + static_cast<std::size_t>(std::countr_zero(feeds));
        feeds &= feeds - 1;
        std::size_t length = end - lineStart;
        const bool crlf = groupWritten || (length > 0 && block[end - 1] == '\r');
        if (crlf) --length;
        if constexpr (!Sink::kLineRunsOfAnyBytes) {
          if (length == 0 || (length == 1 && block[lineStart] == ' ')) goto runEnds;
          if (!groupWritten) {
            const std::size_t from = lineStart > group ? lineStart - group : 0;
            const std::size_t to = end - group;
            const std::uint64_t upTo = to == 0 ? 0 : ~std::uint64_t{0} >> (kGroup - to);
            if (lineUnwritten || (bits.high & upTo & (~std::uint64_t{0} << from)) != 0 || !crlf)
              goto runEnds;
          }
        }
        ordinary = followOrdinaryLine(std::string_view(block.data() + lineStart, length));
        lineStart = end + 1;
        ++taken;
        if (!ordinary) goto runEnds;
      }
      if constexpr (!Sink::kLineRunsOfAnyBytes) {
        const std::size_t from = lineStart > group ? lineStart - group : 0;
        if (from < kGroup && (bits.high >> from) != 0) lineUnwritten = true;
      }
    }
  runEnds:
    if (taken > 0) {
      sink_.copyLineRun(block.substr(0, lineStart));
      lines.skipLines(lineStart, taken);
    }
    return ordinary;
  }

  struct LineBytes {
    std::uint64_t lineFeeds = 0;
    std::uint64_t carriageReturns = 0;
    std::uint64_t high = 0;  // bytes 80 to FF
  };
  static LineBytes lineBytesOf(const char* p) {
    LineBytes bits;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (int i = 0; i < 4; ++i) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      bits.lineFeeds |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))}
                        << (16 * i);
      if constexpr (!Sink::kLineRunsOfAnyBytes) {
        bits.carriageReturns |=
            std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))}
            << (16 * i);
      }
      bits.high |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(v))} << (16 * i);
    }
#else
    for (int i = 0; i < 64; ++i) {
      bits.lineFeeds |= std::uint64_t{p[i] == '\n'} << i;
      bits.carriageReturns |= std::uint64_t{p[i] == '\r'} << i;
      bits.high |= std::uint64_t{(static_cast<unsigned char>(p[i]) & 0x80) != 0} << i;
    }
#endif
    return bits;
  }

  // What scanAnyLine comes down to for most lines, when isOrdinary holds. Returns whether it
  // still holds for the next line.
  [[gnu::always_inline]] bool scanOrdinaryLine(std::string_view line) {
    sink_.copyLine(line);
    return followOrdinaryLine(line);
  }

  // scanOrdinaryLine without the copy.
  [[gnu::always_inline]] bool followOrdinaryLine(std::string_view line) {
    if (line.size() != 3) {
      // Markers are longer than three characters.
      if (line.size() > 3) selectObject(line);
      previousLineIsChunkCode_ = false;
      return true;
    }
    const std::uint32_t code = codeKey(line);
    bool ordinary = true;
    if (objectSelected_) {
      if (code == codeKey("  1") || code == codeKey("  3") || code == codeKey("  4") ||
          code == codeKey("304")) {
        textNext_ = true;
        ordinary = false;
      }
      if (options_.includeCoordinates) {
        if (code == codeKey(" 10")) wantX_ = true;
        if (code == codeKey(" 20")) wantY_ = true;
        if (code == codeKey(" 30")) wantZ_ = true;
        ordinary = ordinary && !(wantX_ || wantY_ || wantZ_);
      }
    }
    previousLineIsChunkCode_ = code == codeKey("  3");
    const bool sectionCode = code == codeKey("  2");
    previousLineIsSectionCode_ = sectionCode;
    return ordinary && !sectionCode;
  }

  // Every case, including the rare ones: text values, coordinates, section starts, HEADER and
  // CLASSES.
  [[gnu::noinline]] void scanAnyLine(std::string_view line) {
    // Chunks belong to their MTEXT's group-1 value: another text value after them leaves them as
    // they were written.
    if (textNext_ && !heldLines_.empty() && !previousLineIsChunkCode_ && !previousLineIsGroupOne_)
      keepHeldChunks();
    // An empty line is no text value, unless it ends held chunks: then they are the value.
    if (line.empty() && (heldLines_.empty() || previousLineIsChunkCode_)) textNext_ = false;
    const bool isValue = textNext_;

    std::string_view handled = line;
    bool joined = false;
    if (textNext_) {
      if (previousLineIsChunkCode_ && inMText_) {
        // An MTEXT chunk: it goes in front of the next text value.
        chunkText_.append(line);
        heldLines_.push_back({true, std::string(line)});
      } else if (heldLines_.empty()) {
        splitTextValue(line);
      } else {
        releaseHeldLinesAsChunks();
        chunkText_.append(line);
        splitTextValue(chunkText_);
        // From here on the line stands for the joined value; it is emptied after the last step.
        handled = chunkText_;
        joined = true;
      }
    } else {
      copyLine(line);
      if (wantX_ || wantY_ || wantZ_) collectCoordinates(line);
    }
    textNext_ = false;

    const bool entersSection =
        previousLineIsSectionCode_ && (is(handled, "HEADER") || is(handled, "CLASSES"));
    if (entersSection) {
      inHeaderOrClasses_ = true;
      objectSelected_ = false;
    } else if (inHeaderOrClasses_ && is(handled, "ENDSEC")) {
      inHeaderOrClasses_ = false;
    }
    if (!inHeaderOrClasses_) {
      selectObject(handled);
      if (objectSelected_ && isTextGroupCode(handled)) textNext_ = true;
      if (options_.includeCoordinates && objectSelected_) {
        if (is(handled, " 10")) wantX_ = true;
        if (is(handled, " 20")) wantY_ = true;
        if (is(handled, " 30")) wantZ_ = true;
      }
    } else {
      trackMText(handled);
    }
    previousLineIsChunkCode_ = is(handled, "  3");
    previousLineIsGroupOne_ = is(handled, "  1");
    previousLineIsSectionCode_ = is(handled, "  2");
    if (joined) chunkText_.clear();
    if (!heldLines_.empty() && !isValue && (!inMText_ || isObjectStartCode(line))) keepHeldChunks();
  }

  // The first seven characters of the line as read.
  std::u16string firstSeven(std::string_view line) const {
    return ansi_.decode(line.substr(0, 7 * 4)).substr(0, 7);
  }

  void collectCoordinates(std::string_view line) {
    if (wantX_) {
      coordText_.clear();
      coordText_.push_back(u'(');
      coordText_ += firstSeven(line);
    }
    if (wantY_) {
      coordText_ += u",";
      coordText_ += firstSeven(line);
    }
    if (wantZ_) {
      coordText_ += u",";
      coordText_ += firstSeven(line);
      coordText_ += u")";
    }
    wantX_ = wantY_ = wantZ_ = false;
  }

  std::uint64_t nextSegment() {
    ++segmentCount_;
    if (segmentCount_ % 10 == 0 && onTenthSegment_) onTenthSegment_();
    objectSelected_ = false;
    return segmentCount_;
  }

  static constexpr bool kCutsValues =
      requires(Sink& sink, std::u16string_view decoded) { sink.value(decoded); };
  static constexpr bool kTakesWholeValues = requires(Sink& sink, std::u16string_view decoded) {
    sink.wholeValue(decoded, std::size_t{0}, decoded);
  };

  // One joined text value: its runs and segments in order, then the value's end.
  void splitTextValue(std::string_view value) {
    if (asciiAsIs_ && !plainPathOnly_ && !value.empty() && isPlainAsciiText(value)) {
      sink_.asciiSegment(value, nextSegment(), coordText_);
      sink_.endValue();
      return;
    }
    const std::u16string_view decoded = decodeDrawingTextReusing(value, ver_, ansi_, decoded_);
    if constexpr (kCutsValues || kTakesWholeValues) {
      // Here only whether it holds a segment counts: the object is deselected after its first.
      const std::size_t firstSegment = firstTextPiece(decoded);
      const bool holdsSegment = firstSegment < decoded.size();
      if (holdsSegment) objectSelected_ = false;
      if constexpr (kTakesWholeValues) {
        sink_.wholeValue(decoded, firstSegment, coordText_);
      } else if (holdsSegment) {
        sink_.value(decoded.substr(firstSegment));
      }
    } else {
      formatting_runs::walkCodesAndSegments(
          decoded, [&](std::u16string_view code) { sink_.code(code); },
          [&](std::u16string_view text) { sink_.segment(text, nextSegment(), coordText_); });
    }
    sink_.endValue();
  }

  Sink& sink_;
  const std::int32_t ver_;
  const CodePage& ansi_;
  const ScanOptions options_;
  const std::function<void()> onTenthSegment_;
  const bool asciiAsIs_;  // plain ASCII values need no decoding
  bool plainPathOnly_ = false;

  bool objectSelected_ = false;
  bool textNext_ = false;
  // Only ever compared with "  3": whether the line handled last (after a text value, the joined
  // value) was that group code.
  bool previousLineIsChunkCode_ = false;
  bool previousLineIsGroupOne_ = false;  // read only while chunks are held
  bool previousLineIsSectionCode_ = false;  // "  2": a section name follows
  bool inHeaderOrClasses_ = false;          // HEADER and CLASSES hold no texts
  // The last line that began "acdb" in any case was "AcDbMText": group-3 values are chunks.
  bool inMText_ = false;
  std::string chunkText_;  // MTEXT chunks as read, for the next text value
  struct HeldLine {
    bool isChunk;
    std::string line;
  };
  std::vector<HeldLine> heldLines_;  // the lines read since the first chunk, in order
  std::uint64_t segmentCount_ = 0;
  std::u16string coordText_;
  bool wantX_ = false;
  bool wantY_ = false;
  bool wantZ_ = false;
  // Working buffers, kept to avoid an allocation per value.
  std::u16string decoded_;  // storage for decoded values, reused
};

}  // namespace lexdraft::scanning
