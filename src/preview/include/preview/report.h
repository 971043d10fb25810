// The comparison's report: the flagged texts as JSON or as lines for a person.
#pragma once

#include <string>

#include "preview/compare.h"

namespace lexdraft::preview {

struct ReportHeading {
  std::string drawing;
  std::string original;  // empty when the drawing was not compared
  std::string output;
  std::string codePage;  // what the drawing's text was read with
};

// Without a comparison the report names the drawing and the output only.
std::string reportJson(const ReportHeading& heading, const Comparison* comparison);
std::string reportText(const ReportHeading& heading, const Comparison* comparison);

// A text in JSON's string syntax, quotes included.
std::string jsonString(std::u16string_view text);
std::string jsonString(std::string_view utf8);

}  // namespace lexdraft::preview
