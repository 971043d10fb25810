/*
 * Turns failures and text file reports into showMessage calls, one Message per problem, and
 * warnings into log text through appendLog.
 */
#include "commands/user_interface.h"

#include "commands/text_file_messages.h"

namespace lexdraft {

void UserInterface::reportFailure(std::string_view failureMessage, std::string_view cause) {
  showMessage(Message{std::string(failureMessage) + "\r\n" + std::string(cause), "", Icon::None});
}

void UserInterface::reportTextFileProblems(const std::string& textFile,
                                           const TextFileReport& report) {
  // Messages come grouped by kind, each group in the report's own order; an empty report shows
  // nothing.
  for (const std::string& identifier : report.missing)
    showMessage(Message{missingIdentifierMessage(identifier), "", Icon::None});
  for (const DuplicateIdentifier& duplicate : report.duplicates)
    showMessage(Message{duplicateIdentifierMessage(textFile, duplicate), "", Icon::None});
  for (const JoinedText& joined : report.joined)
    showMessage(Message{joinedTextMessage(textFile, joined), "", Icon::None});
  for (const KeptSource& kept : report.keptSources)
    showMessage(Message{keptSourceMessage(textFile, kept), "", Icon::None});
}

void UserInterface::warn(std::string_view text) {
  // The line end is added here, so callers pass the text without one.
  appendLog("Warning: " + std::string(text) + "\r\n");
}

}  // namespace lexdraft
