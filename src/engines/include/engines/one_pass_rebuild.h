// Re-construction of one pair in a single pass over the skeleton: every line the merge writes to
// the intermediate drawing goes on at once to the re-splitting, as reading the intermediate
// drawing back would give it. The result is the one of mergePair followed by resplitMText over
// the intermediate drawing, which is what it is checked against.
#pragma once

#include "engines/merge.h"
#include "engines/text_lookup.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"

namespace lexdraft {

// Writes and commits the intermediate drawing and then the target drawing. Returns what the
// texts' lookups found wrong (see mergePair). Throws lexdraft::Error.
TextFileReport rebuildInOnePass(UnicodeLineReader& skeleton, TextLookup& texts,
                                AnsiLineWriter& intermediate, AnsiLineWriter& target,
                                const MergeContext& context);

}  // namespace lexdraft
