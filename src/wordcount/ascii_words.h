// The word rule over plain ASCII bytes, 64 at a time: the hot path of the word count, where most
// of a drawing's text is letters, digits and blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "wordcount/palabras.h"

namespace lexdraft {

// One bit per byte of a block of 64 bytes of a line. Stop bytes are those that need more than the
// word rule: NUL, bytes from 128 up, and "\", "{", "|", "}" (formatting codes and escapes); the
// bytes past the end of the line are stop bytes too.
struct ByteBlock {
  std::uint64_t wordChar = 0;
  std::uint64_t digit = 0;
  std::uint64_t lone = 0;
  std::uint64_t stop = 0;
};

// Classifies the whole line, block by block, into blocks (emptied first).
void classifyLine(std::string_view line, std::vector<ByteBlock>& blocks);

// The position of the first stop byte at or after from; the line's length if there is none.
std::size_t nextStop(const std::vector<ByteBlock>& blocks, std::size_t from, std::size_t length);

// Feeds the bytes from..to of the line (no stop byte among them) to tally; the same as
// WordTally::add with kAsciiWordFlags for each byte.
void tallyRange(const std::vector<ByteBlock>& blocks, std::size_t from, std::size_t to,
                WordTally& tally);

}  // namespace lexdraft
