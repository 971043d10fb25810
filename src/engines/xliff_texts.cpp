/*
 * Turns the digits of a skeleton identifier into the text that goes in its place, taken from a
 * translation file that is read forward only as far as each lookup needs. Units passed on the way
 * wait in memory, so lookups may come in another order than the file's. A unit that cannot be used
 * yields its source text instead, and the report gathers these along with identifiers that match
 * no unit.
 */
#include "engines/xliff_texts.h"

#include <algorithm>

#include "foundations/text_escapes.h"

namespace lexdraft {
namespace {

// Six digits, as extraction numbers units; anything else is no unit of this file.
bool unitNumber(std::u16string_view characters, std::uint64_t& number) {
  number = 0;
  for (char16_t c : characters) {
    if (c < u'0' || c > u'9') return false;
    number = number * 10 + (c - u'0');
  }
  return true;
}

std::string joinedProblems(const std::vector<CodeProblem>& problems) {
  std::string joined;
  for (const CodeProblem& problem : problems) {
    if (!joined.empty()) joined += ", ";
    joined += describe(problem);
  }
  return joined;
}

}  // namespace

// units_ takes path_, since path has been moved from by then.
XliffTexts::XliffTexts(std::string path) : path_(std::move(path)), units_(path_) {}

bool XliffTexts::find(std::u16string_view characters, std::u16string& text) {
  text.clear();
  stretches_.clear();
  std::uint64_t number = 0;
  TranslatedUnit found;
  bool there = false;
  if (unitNumber(characters, number)) {
    // A unit leaves the waiting ones when it is handed out, which keeps memory down to those still
    // unclaimed.
    if (auto waiting = waiting_.find(number); waiting != waiting_.end()) {
      found = std::move(waiting->second);
      waiting_.erase(waiting);
      there = true;
    }
    TranslatedUnit read;
    while (!there && !ended_) {
      if (!units_.next(read)) {
        ended_ = true;
      } else if (read.id == number) {
        found = std::move(read);
        there = true;
      } else {
        waiting_.emplace(read.id, std::move(read));
      }
    }
  }
  if (!there) {
    std::string identifier = "##";
    for (char16_t c : characters) identifier.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    report_.missing.push_back(identifier + "##");
    return false;
  }
  const bool usable = found.status == TargetStatus::Present && found.problems.empty();
  if (!usable && reported_.insert(found.id).second) {
    std::string reason = found.status == TargetStatus::Present ? joinedProblems(found.problems)
                                                               : "it has no translation";
    report_.keptSources.push_back(KeptSource{std::to_string(found.id), found.line, reason});
  }
  for (const Piece& piece : usable ? found.target : found.source) {
    if (piece.kind == Piece::Kind::Code) {
      // Offsets into text, end exclusive: a two-character code after five characters gives (5, 7).
      // Codes go in unchanged, while text pieces get their line breaks escaped.
      stretches_.emplace_back(text.size(), text.size() + piece.content.size());
      text += piece.content;
    } else {
      appendLineBreaksEscaped(piece.content, text);
    }
  }
  return true;
}

TextFileReport XliffTexts::takeReport() {
  // Entries were added in lookup order; sorting puts them in file order. The report is moved out,
  // so take it after the last find().
  std::stable_sort(report_.keptSources.begin(), report_.keptSources.end(),
                   [](const KeptSource& a, const KeptSource& b) { return a.line < b.line; });
  return std::move(report_);
}

std::string keptSourceMessage(const KeptSource& kept) {
  return "unit " + kept.unitId + ": " + kept.reason + "; its source text is kept";
}

}  // namespace lexdraft
