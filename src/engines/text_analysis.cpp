/*
 * Measures the text segments of a drawing and sorts the figures by whether each text is new,
 * repeated within the drawing or known from another one. The scanner hands segments to
 * AnalysisSink, which trims them, counts words and characters, takes a fingerprint and asks
 * SeenTexts for the sighting. SeenTexts keeps fingerprints and drawing numbers, not the texts, in
 * open-addressed hash tables. It belongs to the caller and carries over from one drawing to the
 * next, so the order of the drawings decides which one a text is new in.
 */
#include "engines/text_analysis.h"

#include <bit>
#include <string>
#include <type_traits>

#include "drawing_scanner.h"
#include "engines/unicode_word_rule.h"
#include "foundations/text_escapes.h"
#include "foundations/utf16_search.h"

namespace lexdraft {

TextFigures& TextFigures::operator+=(const TextFigures& other) {
  segments += other.segments;
  words += other.words;
  characters += other.characters;
  charactersWithSpaces += other.charactersWithSpaces;
  return *this;
}

RepetitionFigures& RepetitionFigures::operator+=(const RepetitionFigures& other) {
  all += other.all;
  fresh += other.fresh;
  repeatedWithin += other.repeatedWithin;
  repeatedAcross += other.repeatedAcross;
  return *this;
}

namespace {

// Unicode's White_Space property.
bool isWhiteSpace(char32_t c) {
  if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
  // Nothing from 21 to 84 hex is white space, which settles most ASCII characters with two
  // comparisons.
  if (c < 0x85) return false;
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool isHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::u16string_view trimmed(std::u16string_view text) {
  // White space lies in the basic plane, so a code unit test is enough.
  std::size_t begin = 0;
  while (begin < text.size() && isWhiteSpace(text[begin])) ++begin;
  // The bound end > begin makes a text of nothing but white space come out empty instead of
  // running past its start.
  std::size_t end = text.size();
  while (end > begin && isWhiteSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string_view trimmedAscii(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && isWhiteSpace(static_cast<unsigned char>(text[begin]))) ++begin;
  std::size_t end = text.size();
  while (end > begin && isWhiteSpace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// Characters with and without white space; a surrogate pair is one character.
void countCharacters(std::string_view ascii, TextFigures& figures) {
  std::uint64_t spaces = 0;
  // The cast wraps values below 9 round to the top: tab (9) gives 0 and carriage return (13) gives
  // 4, both below 5, while 8 gives 255.
  for (char c : ascii) spaces += (c == ' ') | (static_cast<unsigned char>(c - 9) < 5);
  figures.charactersWithSpaces += ascii.size();
  figures.characters += ascii.size() - spaces;
}

void countCharacters(std::u16string_view text, TextFigures& figures) {
  char32_t previous = 0;
  for (char16_t unit : text) {
    const char32_t c = unit;
    // Only a low surrogate right after a high one is skipped: D83D DE00 counts as one character,
    // while a lone surrogate of either kind counts as one by itself.
    const bool secondOfPair = isLowSurrogate(c) && isHighSurrogate(previous);
    previous = c;
    if (secondOfPair) continue;
    ++figures.charactersWithSpaces;
    if (!isWhiteSpace(c)) ++figures.characters;
  }
}

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ull;

// The code units four at a time, each round and the final mix as in xxHash64.
template <class Char>
TextFingerprint fingerprint(std::basic_string_view<Char> text) {
  auto unit = [&](std::size_t i) -> std::uint64_t {
    // Widened without sign, so a byte and a UTF-16 unit of the same ASCII character give the same
    // number. A text therefore has one fingerprint whether it came in through segment() or
    // asciiSegment().
    return static_cast<std::make_unsigned_t<Char>>(text[i]);
  };
  const auto length = static_cast<std::uint32_t>(text.size());
  // The length goes into the start value because the last word is padded with zeros: "a" and "a"
  // followed by a NUL would otherwise mix the same words.
  std::uint64_t h = kPrime3 + length;
  auto take = [&](std::uint64_t word) { h = std::rotl(h + word * kPrime2, 31) * kPrime1; };
  std::size_t i = 0;
  for (; i + 4 <= text.size(); i += 4)
    take(unit(i) | unit(i + 1) << 16 | unit(i + 2) << 32 | unit(i + 3) << 48);
  std::uint64_t rest = 0;
  // Up to three units are left over. For "ab" the word becomes 0x00620061; for a length divisible
  // by four it stays 0 and is still mixed in.
  for (std::size_t shift = 0; i < text.size(); ++i, shift += 16) rest |= unit(i) << shift;
  take(rest);
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  h *= kPrime3;
  h ^= h >> 32;
  return TextFingerprint{h, length};
}

// Each segment's figures, filed under its sighting.
class AnalysisSink {
 public:
  AnalysisSink(bool ignoreWordsWithDigits, SeenTexts& seen, std::uint32_t drawing)
      : counter_(ignoreWordsWithDigits), seen_(seen), drawing_(drawing) {}

  void copyLine(std::string_view) {}
  static constexpr bool kLineRunsOfAnyBytes = true;
  void copyLineRun(std::string_view) {}
  void chunkPlace() {}
  void code(std::u16string_view) {}
  void endValue() {}

  void segment(std::u16string_view text, std::uint64_t, std::u16string_view) {
    // Escapes are resolved before trimming and fingerprinting, so texts that differ only in how a
    // character is escaped count as the same, and white space written as an escape is trimmed as
    // well. The view then points into resolved_, which holds until the next segment that has a
    // backslash.
    if (findUnit(text, 0, u'\\') != text.size()) {
      resolved_.clear();
      appendResolvedEscapes(text, resolved_, MalformedEscapes::KeepAsText);
      text = resolved_;
    }
    text = trimmed(text);
    TextFigures figures{1, 0, 0, 0};
    // counter_ runs on over all segments, so the difference is this segment's share. It is taken
    // after endText(), since a word is counted only when it ends.
    const std::uint64_t before = counter_.words;
    counter_.add(text);
    counter_.endText();
    figures.words = counter_.words - before;
    countCharacters(text, figures);
    file(fingerprintOf(text), figures);
  }

  void asciiSegment(std::string_view text, std::uint64_t, std::u16string_view) {
    text = trimmedAscii(text);
    TextFigures figures{1, 0, 0, 0};
    const std::uint64_t before = counter_.words;
    counter_.addAscii(text);
    counter_.endText();
    figures.words = counter_.words - before;
    countCharacters(text, figures);
    file(fingerprintOfAscii(text), figures);
  }

  const RepetitionFigures& figures() const { return figures_; }

 private:
  // Adds the figures to all and to exactly one of the other three, so all stays the sum of fresh,
  // repeatedWithin and repeatedAcross.
  void file(const TextFingerprint& text, const TextFigures& figures) {
    figures_.all += figures;
    switch (seen_.see(text, drawing_)) {
      case SeenTexts::Sighting::New:
        figures_.fresh += figures;
        break;
      case SeenTexts::Sighting::RepeatedWithin:
        figures_.repeatedWithin += figures;
        break;
      case SeenTexts::Sighting::RepeatedAcross:
        figures_.repeatedAcross += figures;
        break;
    }
  }

  WordCounter counter_;
  SeenTexts& seen_;
  const std::uint32_t drawing_;
  RepetitionFigures figures_;
  std::u16string resolved_;
};

}  // namespace

TextFingerprint fingerprintOf(std::u16string_view text) {
  return fingerprint(text);
}

TextFingerprint fingerprintOfAscii(std::string_view text) {
  return fingerprint(text);
}

// The top bits of the hash choose the table, the low bits the slot.
SeenTexts::Slot& SeenTexts::slotFor(Table& table, const TextFingerprint& text) {
  // The mask works because capacities are powers of two, from 64 up by doubling. The table must
  // have entries, and the probe ends because see() keeps at least a quarter of them empty.
  const std::size_t mask = table.entries.size() - 1;
  for (std::size_t at = text.hash & mask;; at = (at + 1) & mask) {
    Slot& slot = table.entries[at];
    if (slot.drawing == kEmpty || (slot.hash == text.hash && slot.length == text.length))
      return slot;
  }
}

// Places the used slots afresh in a table of the given capacity, which may be the present one.
// Slot references taken before are invalid afterwards.
void SeenTexts::resize(Table& table, std::size_t capacity) {
  std::vector<Slot> old = std::move(table.entries);
  table.entries.assign(capacity, Slot{});
  table.used = 0;
  for (const Slot& slot : old) {
    if (slot.drawing == kEmpty) continue;
    slotFor(table, TextFingerprint{slot.hash, slot.length}) = slot;
    ++table.used;
  }
}

std::size_t SeenTexts::bytesUsed() const {
  std::size_t entries = 0;
  for (const Table& table : tables_) entries += table.entries.size();
  return entries * sizeof(Slot);
}

SeenTexts::Sighting SeenTexts::see(const TextFingerprint& text, std::uint32_t drawing) {
  static_assert(sizeof(Slot) == 16);
  Table& table = tables_[text.hash >> 56];
  // Grows before a table would be more than three quarters full: 64 entries hold 48 texts, and the
  // next call doubles them to 128. An empty table gets its first 64 here. This has to come before
  // slotFor, whose reference would not survive it.
  if ((table.used + 1) * 4 > table.entries.size() * 3)
    resize(table, table.entries.empty() ? 64 : table.entries.size() * 2);
  Slot& slot = slotFor(table, text);
  if (slot.drawing == kEmpty) {
    slot = Slot{text.hash, text.length, drawing};
    ++table.used;
    ++used_;
    return Sighting::New;
  }
  // The slot keeps the drawing that first showed the text. If drawing 1 has it once and drawing 2
  // twice, both sightings in drawing 2 are RepeatedAcross.
  return slot.drawing == drawing ? Sighting::RepeatedWithin : Sighting::RepeatedAcross;
}

// Drops the texts first seen in this drawing; the next drawing to show one of them gets New. The
// counts are rebuilt from the slots that remain.
void SeenTexts::forget(std::uint32_t drawing) {
  used_ = 0;
  for (Table& table : tables_) {
    for (Slot& slot : table.entries)
      if (slot.drawing == drawing) slot.drawing = kEmpty;
    // Emptied slots would cut the probe runs that pass them: place everything afresh.
    resize(table, table.entries.size());
    used_ += table.used;
  }
}

RepetitionFigures analyseDrawingTexts(AnsiLineReader& lines, const WordCountTarget& target,
                                      SeenTexts& seen, std::uint32_t drawing) {
  AnalysisSink sink(target.ignoreWordsWithDigits, seen, drawing);
  ScanOptions options = target.options;
  options.includeCoordinates = false;
  scanning::DrawingScanner<AnalysisSink> scanner(sink, target.ver, target.ansi, options,
                                                 target.onTenthSegment);
  scanner.scan(lines);
  return sink.figures();
}

}  // namespace lexdraft
