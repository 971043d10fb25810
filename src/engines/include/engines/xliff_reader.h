// Reads a translated XLIFF file (1.2 or 2.1, told apart by its root) into each unit's target, with
// the native codes put back, and checks the target's codes against its source's.
//
// The whole file is parsed at once: memory grows with the file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engines/xliff_unit.h"

namespace lexdraft {

enum class TargetStatus { Missing, Empty, Present };

// How a target's codes differ from its source's; codeId is the code's id as the file writes it.
struct CodeProblem {
  enum class Kind { Missing, Added, Duplicated, Changed, OutOfOrder };
  Kind kind = Kind::Missing;
  std::string codeId;
  bool operator==(const CodeProblem&) const = default;
};

// "code 2 is missing", "code 3 was added", "code 1 is closed before it is opened"…
std::string describe(const CodeProblem& problem);

struct TranslatedUnit {
  std::uint64_t id = 0;
  std::uint64_t line = 0;  // where the unit starts in the file
  std::vector<Piece> source;
  TargetStatus status = TargetStatus::Missing;
  // With Present: the target, neighbouring pieces of a kind merged.
  std::vector<Piece> target;
  std::string state;  // the target's state (1.2) or the first segment's (2.1), "" when not given
  // With Present: empty when the target holds the source's codes, each once, pairs in order.
  std::vector<CodeProblem> problems;
};

struct XliffDocument {
  XliffVersion version = XliffVersion::V1_2;
  std::string sourceLanguage;
  std::string original;      // the first file's original name
  std::string skeletonHref;  // the first file's skeleton, "" when none
  std::map<std::uint64_t, TranslatedUnit> units;
};

// Throws lexdraft::Error with the file, the line and the cause for a file that cannot be read, XML
// that does not parse, a root that is neither XLIFF 1.2 nor 2.x, and a unit id that is no number
// or comes twice.
XliffDocument readXliff(const std::string& path);
// The same for bytes already read; path names them in errors.
XliffDocument parseXliff(std::string bytes, const std::string& path);

}  // namespace lexdraft
