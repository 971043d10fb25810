// The analysis behind a quote: each drawing's segments, words and characters, split into texts new
// to the batch, texts repeated within the drawing and texts repeated from an earlier drawing.
// Texts are the segments the word count sees, compared after trimming white space at both ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engines/word_count.h"
#include "foundations/line_reader.h"

namespace lexdraft {

// Characters are code points of the trimmed text; "without spaces" leaves out every white-space
// character, so a Chinese or Japanese text counts each of its characters.
struct TextFigures {
  std::uint64_t segments = 0;
  std::uint64_t words = 0;
  std::uint64_t characters = 0;
  std::uint64_t charactersWithSpaces = 0;

  TextFigures& operator+=(const TextFigures& other);
  bool operator==(const TextFigures&) const = default;
};

struct RepetitionFigures {
  TextFigures all;
  TextFigures fresh;           // the text's first appearance in the batch
  TextFigures repeatedWithin;  // first seen earlier in the same drawing
  TextFigures repeatedAcross;  // first seen in an earlier drawing of the batch

  RepetitionFigures& operator+=(const RepetitionFigures& other);
  bool operator==(const RepetitionFigures&) const = default;
};

// The one text of a segment as compared: a 64-bit hash of its UTF-16 code units and its length.
// Two different texts of a million are taken for one with a chance of about 3 in 100 million.
struct TextFingerprint {
  std::uint64_t hash = 0;
  std::uint32_t length = 0;
  bool operator==(const TextFingerprint&) const = default;
};

TextFingerprint fingerprintOf(std::u16string_view text);
// The same fingerprint as the widened text: bytes 00 to 7F stand for themselves.
TextFingerprint fingerprintOfAscii(std::string_view text);

// The texts a batch has seen so far, kept as fingerprints with the drawing that showed each
// first: 16 bytes a slot, however long the texts. The slots are spread over many small open
// tables, each at most three-quarters full and grown on its own, so that growing never holds
// two copies of the whole set.
class SeenTexts {
 public:
  enum class Sighting { New, RepeatedWithin, RepeatedAcross };

  // Records the text as seen in drawing (numbered in the batch's order, from 0).
  Sighting see(const TextFingerprint& text, std::uint32_t drawing);
  // Forgets every text that drawing showed first, as if it had never been read.
  void forget(std::uint32_t drawing);

  std::size_t size() const { return used_; }
  std::size_t bytesUsed() const;

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;  // no drawing: the slot is free
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t length = 0;
    std::uint32_t drawing = kEmpty;
  };
  struct Table {
    std::vector<Slot> entries;
    std::size_t used = 0;
  };
  static constexpr std::size_t kTables = 256;

  static Slot& slotFor(Table& table, const TextFingerprint& text);
  static void resize(Table& table, std::size_t capacity);

  std::vector<Table> tables_ = std::vector<Table>(kTables);
  std::size_t used_ = 0;
};

// Analyses one drawing of a batch, after the drawings before it; its texts join `seen`. The
// segments and words are those countDrawingWords finds with the same target. Errors carry the
// drawing's path and line number; the texts seen up to the error stay recorded (see forget).
RepetitionFigures analyseDrawingTexts(AnsiLineReader& lines, const WordCountTarget& target,
                                      SeenTexts& seen, std::uint32_t drawing);

}  // namespace lexdraft
