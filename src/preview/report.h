// The comparison's report: the flagged texts as JSON or as lines for a person.
#pragma once

#include <string>

#include "preview/compare.h"

namespace lexdraft::preview {

struct ReportHeading {
  std::string drawing;
  std::string original;
  std::string output;
};

std::string reportJson(const ReportHeading& heading, const Comparison& comparison);
std::string reportText(const ReportHeading& heading, const Comparison& comparison);

// A text in JSON's string syntax, quotes included.
std::string jsonString(std::u16string_view text);
std::string jsonString(std::string_view utf8);

}  // namespace lexdraft::preview
