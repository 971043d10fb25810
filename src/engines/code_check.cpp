// A target may move its codes about, but must hold each of the source's codes exactly as often as
// the source does, unchanged, and open every pair before closing it, pairs nested: otherwise the
// rebuilt text would come out half-formatted.
#include <algorithm>
#include <map>
#include <set>

#include "xliff_formats.h"

namespace lexdraft {

std::string describe(const CodeProblem& problem) {
  const std::string code = "code " + problem.codeId;
  switch (problem.kind) {
    case CodeProblem::Kind::Missing:
      return code + " is missing";
    case CodeProblem::Kind::Added:
      return code + " was added";
    case CodeProblem::Kind::Duplicated:
      return code + " is duplicated";
    case CodeProblem::Kind::Changed:
      return code + " was changed";
    case CodeProblem::Kind::OutOfOrder:
      return code + " is out of order";
  }
  return code;
}

namespace xliff {
namespace {

using Key = std::pair<CodeRole, std::string>;

Key keyOf(const FoundCode& code) { return {code.role, code.id}; }

}  // namespace

std::vector<CodeProblem> compareCodes(const std::vector<FoundCode>& source,
                                      const std::vector<FoundCode>& target) {
  std::vector<CodeProblem> problems;
  std::set<std::pair<CodeProblem::Kind, std::string>> reported;
  auto report = [&](CodeProblem::Kind kind, const std::string& id) {
    if (reported.emplace(kind, id).second) problems.push_back({kind, id});
  };
  struct Tally {
    std::size_t count = 0;
    const std::u16string* native = nullptr;  // of the first one
  };
  auto tally = [](const std::vector<FoundCode>& codes) {
    std::map<Key, Tally> tallies;
    for (const FoundCode& code : codes) {
      if (!code.known) continue;
      Tally& t = tallies[keyOf(code)];
      if (t.count++ == 0) t.native = &code.native;
    }
    return tallies;
  };
  const std::map<Key, Tally> inSource = tally(source);
  const std::map<Key, Tally> inTarget = tally(target);

  for (const FoundCode& code : source) {
    auto found = inTarget.find(keyOf(code));
    if (found == inTarget.end())
      report(CodeProblem::Kind::Missing, code.id);
    else if (found->second.count > inSource.at(keyOf(code)).count)
      report(CodeProblem::Kind::Duplicated, code.id);
    else if (*found->second.native != code.native)
      report(CodeProblem::Kind::Changed, code.id);
  }
  for (const FoundCode& code : target)
    if (!code.known || !inSource.count(keyOf(code))) report(CodeProblem::Kind::Added, code.id);

  // Ids that the source both opens and closes: their pairs must nest in the target.
  auto pairedId = [&](const std::string& id) {
    return inSource.count({CodeRole::Open, id}) && inSource.count({CodeRole::Close, id});
  };
  std::vector<std::string> open;
  for (const FoundCode& code : target) {
    if (!code.known || code.role == CodeRole::Standalone || !pairedId(code.id)) continue;
    if (code.role == CodeRole::Open) {
      open.push_back(code.id);
    } else if (!open.empty() && open.back() == code.id) {
      open.pop_back();
    } else {
      report(CodeProblem::Kind::OutOfOrder, code.id);
      if (auto at = std::find(open.begin(), open.end(), code.id); at != open.end()) open.erase(at);
    }
  }
  // An opener left over whose closer came before it.
  for (const std::string& id : open)
    if (inTarget.count({CodeRole::Close, id})) report(CodeProblem::Kind::OutOfOrder, id);
  return problems;
}

}  // namespace xliff
}  // namespace lexdraft
