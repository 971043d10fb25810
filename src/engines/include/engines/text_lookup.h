// Where re-construction finds the translated text of each identifier in the skeleton: a pair's
// text file or a translated XLIFF file. Also what the lookups found wrong with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexdraft {

struct DuplicateIdentifier {
  std::string identifier;       // "##000005##"
  std::uint64_t line = 0;       // where it stands again
  std::uint64_t firstLine = 0;  // where the one whose text is used stands
};

struct JoinedText {
  std::string identifier;
  std::uint64_t line = 0;  // of the identifier line
  std::size_t lines = 0;   // how many lines were joined
};

// A translation unit whose source text went into the drawing instead of its target.
struct KeptSource {
  std::string unitId;      // "7"
  std::uint64_t line = 0;  // where the unit starts
  std::string reason;      // "it has no translation", "code 2 is missing"…
};

// What re-construction found wrong in a translated file.
struct TextFileReport {
  std::vector<std::string> missing;             // once per place in the skeleton, in its order
  std::vector<DuplicateIdentifier> duplicates;  // in file order
  std::vector<JoinedText> joined;               // in skeleton order
  std::vector<KeptSource> keptSources;          // in file order
  bool clean() const {
    return missing.empty() && duplicates.empty() && joined.empty() && keptSources.empty();
  }
};

class TextLookup {
 public:
  virtual ~TextLookup() = default;

  // Replaces text with the text of the identifier of these six characters; false, with text
  // empty, when there is none (reported as missing).
  virtual bool find(std::u16string_view characters, std::u16string& text) = 0;
  // The stretches [begin, end) of the text last found that are formatting codes, in order; empty
  // when it is all text. Codes are written as the skeleton's are, text as a segment's is.
  virtual const std::vector<std::pair<std::size_t, std::size_t>>& codeStretches() const {
    static const std::vector<std::pair<std::size_t, std::size_t>> kNone;
    return kNone;
  }
  // What was found wrong, once the lookups are done.
  virtual TextFileReport takeReport() = 0;
};

}  // namespace lexdraft
