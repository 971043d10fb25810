// Re-construction of one pair in a single pass over the skeleton: every line the merge writes to
// the intermediate drawing goes on to the re-splitting from memory (a block at a time to a thread
// of its own, or at once on the same thread), as reading the intermediate drawing back would give
// it. The result is the one of mergePair followed by resplitMText over the intermediate drawing,
// which is what it is checked against.
#pragma once

#include "engines/merge.h"
#include "engines/text_lookup.h"
#include "foundations/io_threads.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"

namespace lexdraft {

// Writes and commits the intermediate drawing and then the target drawing. With
// IoThreads::Allowed the re-splitting runs behind the merge on a thread of its own; with None,
// when every core already rebuilds a drawing, both run on the calling thread. Returns what the
// texts' lookups found wrong (see mergePair). Throws lexdraft::Error.
TextFileReport rebuildInOnePass(UnicodeLineReader& skeleton, TextLookup& texts,
                                AnsiLineWriter& intermediate, AnsiLineWriter& target,
                                const MergeContext& context,
                                IoThreads threads = IoThreads::Allowed);

}  // namespace lexdraft
