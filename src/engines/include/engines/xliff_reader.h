// Reads a translated XLIFF file (1.2 or 2.1, told apart by its root) into each unit's target, with
// the native codes put back, and checks the target's codes against its source's.
//
// Units are read one at a time, each parsed by itself: reading a file unit by unit takes memory
// for one unit, whatever the file's size.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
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

// What a file says before its units.
struct XliffHead {
  XliffVersion version = XliffVersion::V1_2;
  std::string sourceLanguage;
  std::string original;      // the first file's original name
  std::string skeletonHref;  // the first file's skeleton, "" when none
};

struct XliffDocument {
  XliffVersion version = XliffVersion::V1_2;
  std::string sourceLanguage;
  std::string original;      // the first file's original name
  std::string skeletonHref;  // the first file's skeleton, "" when none
  std::map<std::uint64_t, TranslatedUnit> units;
};

// The units of a file in file order, one at a time. Throws lexdraft::Error with the file, the line
// and the cause for a file that cannot be read, XML that does not parse, a root that is neither
// XLIFF 1.2 nor 2.x, and a unit id that is no number; a unit id that comes twice is the caller's to
// find.
class XliffUnitReader {
 public:
  explicit XliffUnitReader(const std::string& path);
  // Bytes already read; path names them in errors.
  XliffUnitReader(std::string bytes, const std::string& path);
  ~XliffUnitReader();
  XliffUnitReader(const XliffUnitReader&) = delete;
  XliffUnitReader& operator=(const XliffUnitReader&) = delete;

  // The next unit; false after the last.
  bool next(TranslatedUnit& unit);
  // Whole once the first unit has been read, or the end.
  const XliffHead& head() const;

 private:
  class Reader;
  std::string path_;
  std::FILE* file_ = nullptr;
  std::string bytes_;
  std::unique_ptr<Reader> reader_;
};

// Reads the whole file, throwing as below, and keeps every unit.
XliffDocument readXliff(const std::string& path);
// The same for bytes already read; path names them in errors.
XliffDocument parseXliff(std::string bytes, const std::string& path);
// Reads the whole file once and throws for anything readXliff throws for (a unit id that comes
// twice too), keeping no unit: for checking a file of any size before work starts.
XliffHead checkXliff(const std::string& path);

}  // namespace lexdraft
