/*
 * Turns the report on a text file into one message. A report without duplicates, joined texts or
 * kept sources gets the plain message for missing identifiers, which does not name the file.
 * Otherwise the text opens with the file's name and takes one block for each list that is not
 * empty. The block of missing identifiers reuses the text of that plain message; the others are
 * built by section, with the same limit on listed items.
 */
#include "shell/text_file_problems.h"

#include "engines/xliff_texts.h"
#include "shell/missing_identifiers.h"

namespace lexdraft {
namespace {

// Puts the full count in the heading and one line per item below it, worded by describe: 25 items
// give "heading (25):", 20 lines and "and 5 more".
template <class Item, class Describe>
std::string section(const std::string& heading, const std::vector<Item>& items,
                    Describe&& describe) {
  std::string text = heading + " (" + std::to_string(items.size()) + "):";
  for (std::size_t i = 0; i < items.size() && i < kListedIdentifiers; ++i)
    text += "\r\n" + describe(items[i]);
  if (items.size() > kListedIdentifiers)
    text += "\r\nand " + std::to_string(items.size() - kListedIdentifiers) + " more";
  return text;
}

}  // namespace

Message textFileProblemsMessage(const std::string& textFile, const TextFileReport& report) {
  if (report.duplicates.empty() && report.joined.empty() && report.keptSources.empty())
    return missingIdentifiersMessage(report.missing);
  std::string text = textFile + ":";
  // The first line break ends the line before, the second leaves a blank line between blocks.
  if (!report.missing.empty()) text += "\r\n\r\n" + missingIdentifiersMessage(report.missing).text;
  if (!report.duplicates.empty()) {
    text += "\r\n\r\n" + section("Identifiers standing twice, the first one used",
                                 report.duplicates, [](const DuplicateIdentifier& d) {
                                   return d.identifier + " at line " + std::to_string(d.line) +
                                          " (first at line " + std::to_string(d.firstLine) + ")";
                                 });
  }
  if (!report.joined.empty()) {
    text += "\r\n\r\n" + section("Texts on several lines, joined with one space", report.joined,
                                 [](const JoinedText& j) {
                                   return j.identifier + " at line " + std::to_string(j.line) +
                                          ": " + std::to_string(j.lines) + " lines";
                                 });
  }
  if (!report.keptSources.empty()) {
    text += "\r\n\r\n" + section("Units that kept their source text", report.keptSources,
                                 [](const KeptSource& k) {
                                   return "line " + std::to_string(k.line) + ": " +
                                          keptSourceMessage(k);
                                 });
  }
  return Message{text, "", Icon::None};
}

}  // namespace lexdraft
