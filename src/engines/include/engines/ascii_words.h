// The word rule over plain ASCII bytes, 64 at a time: the hot path of the word count, where most
// of a drawing's text is letters, digits and blanks.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engines/word_rule.h"

namespace lexdraft {

// One bit per byte of a block of 64 bytes of a line. Stop bytes are those that need more than the
// word rule: NUL, bytes from 128 up, and "\", "{", "|", "}" (formatting codes and escapes); the
// bytes past the end of the line are stop bytes too. Closers are the bytes that may end a
// formatting run: ";", "}", and "P" right after "\".
struct ByteBlock {
  std::uint64_t wordChar = 0;
  std::uint64_t digit = 0;
  std::uint64_t lone = 0;
  std::uint64_t stop = 0;
  std::uint64_t closer = 0;
};

// Classifies the whole line, block by block, into blocks (emptied first).
void classifyLine(std::string_view line, std::vector<ByteBlock>& blocks);

// The position of the first byte at or after from whose bit is set in the given mask of
// ByteBlock (&ByteBlock::stop, &ByteBlock::closer); the line's length if there is none.
inline std::size_t nextMarked(const std::vector<ByteBlock>& blocks, std::uint64_t ByteBlock::*mask,
                              std::size_t from, std::size_t length) {
  if (from >= length) return length;
  std::size_t i = from / 64;
  std::uint64_t bits = blocks[i].*mask & (~std::uint64_t(0) << (from % 64));
  while (bits == 0) {
    if (++i == blocks.size()) return length;
    bits = blocks[i].*mask;
  }
  const std::size_t at = i * 64 + static_cast<std::size_t>(std::countr_zero(bits));
  return at < length ? at : length;
}

// Feeds the bytes from..to of the line (no stop byte among them) to tally; the same as
// WordTally::add with kAsciiWordFlags for each byte.
void tallyRange(const std::vector<ByteBlock>& blocks, std::size_t from, std::size_t to,
                WordTally& tally);

}  // namespace lexdraft
