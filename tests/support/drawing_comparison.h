// Comparing a drawing with its copy rebuilt from an untranslated pair, as the round-trip tests and
// the extraction fuzz target define it. Needs the foundations only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundations/code_page.h"

namespace lexdraft::testing {

std::vector<std::string> readLines(const std::string& path);

// For UTF-8 drawings: every line that is no text value comes back byte for byte, every text value
// as the same text. Returns the first difference, "" when none.
std::string compareLines(const std::string& original, const std::string& skeleton,
                         const std::string& rebuilt);

// Whether a text value of the skeleton stands where, counting pairs from the first line, a group
// code does: a made-up drawing that lost a line. Extraction and re-construction go by the lines
// before a value, the comparisons by pairs, so they cannot line such a drawing up with its copy.
bool textValueOutOfStep(const std::string& skeleton);

// For any drawing: every group-code/value pair comes back with the same text once the drawing's
// encoding and "\U+" escapes are decoded. Returns the first difference, "" when none.
std::string compareTexts(const std::string& original, const std::string& rebuilt, std::int32_t ver,
                         const CodePage& ansi);

}  // namespace lexdraft::testing
