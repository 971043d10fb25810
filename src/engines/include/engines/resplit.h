// The second re-construction pass: copies the intermediate drawing to the target drawing, cuts
// MTEXT values longer than 254 characters into group-3 chunks and a final group-1 value, and
// writes blank group-3 values as empty lines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundations/code_page.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"

namespace lexdraft {

// Longest value a chunk may carry.
inline constexpr std::size_t kChunkLength = 254;

// Reads the intermediate drawing to its end and writes the target drawing, decoding and encoding
// every line for ver. Lengths count the characters (UTF-16 code units) of the decoded line.
// Throws lexdraft::Error when a read or write fails.
void resplitMText(AnsiLineReader& intermediate, AnsiLineWriter& target, std::int32_t ver,
                  const CodePage& ansi);

}  // namespace lexdraft
