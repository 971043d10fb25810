// The translated texts of an XLIFF file for re-construction, looked up by the skeleton's
// identifiers: identifier ##000007## is unit 7. The file is read on as the lookups go: units in
// the skeleton's order take the memory of one; a unit read before it is asked for waits in memory.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engines/text_lookup.h"
#include "engines/xliff_reader.h"

namespace lexdraft {

class XliffTexts final : public TextLookup {
 public:
  // Reads the file at path, which checkXliff has found readable.
  explicit XliffTexts(std::string path);

  // A unit's target, its codes as the drawing writes them. A unit without a target, with an empty
  // one, or whose target's codes differ from its source's gives its source instead, and is
  // reported as kept; a NUL, LF or CR in a text becomes its "\U+" escape, as in a text file.
  bool find(std::u16string_view characters, std::u16string& text) override;
  const std::vector<std::pair<std::size_t, std::size_t>>& codeStretches() const override {
    return stretches_;
  }
  TextFileReport takeReport() override;

 private:
  std::string path_;
  XliffUnitReader units_;
  std::map<std::uint64_t, TranslatedUnit> waiting_;  // read, not yet asked for
  bool ended_ = false;
  std::vector<std::pair<std::size_t, std::size_t>> stretches_;
  std::set<std::uint64_t> reported_;
  TextFileReport report_;
};

// "unit 7 has no translation; its source text is kept" and the like.
std::string keptSourceMessage(const KeptSource& kept);

}  // namespace lexdraft
