/*
 * Turns the problem records of a text or XLIFF file into message strings and leaves showing them
 * to the caller.
 */
#include "commands/text_file_messages.h"

#include "engines/xliff_texts.h"
#include "foundations/error.h"

namespace lexdraft {

// Takes no file name or line, so the text can only point to the identifier.
std::string missingIdentifierMessage(const std::string& identifier) {
  return "Error in file: wrong structure or corrupted identifier " + identifier;
}

std::string duplicateIdentifierMessage(const std::string& textFile,
                                       const DuplicateIdentifier& duplicate) {
  return describe(textFile, duplicate.line,
                  duplicate.identifier + " stands here a second time; the text under line " +
                      std::to_string(duplicate.firstLine) + " is used");
}

std::string joinedTextMessage(const std::string& textFile, const JoinedText& joined) {
  return describe(textFile, joined.line,
                  "the text of " + joined.identifier + " runs over " +
                      std::to_string(joined.lines) + " lines; they are joined with one space");
}

std::string keptSourceMessage(const std::string& xliffFile, const KeptSource& kept) {
  // The inner call takes the one-argument overload, so this does not recurse.
  return describe(xliffFile, kept.line, keptSourceMessage(kept));
}

}  // namespace lexdraft
