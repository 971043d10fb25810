// The window's one message for what re-construction found wrong in a pair's text file.
#pragma once

#include <string>

#include "commands/user_interface.h"
#include "engines/segment_texts.h"

namespace lexdraft {

// Missing identifiers alone give missingIdentifiersMessage. Otherwise the message names the text
// file and lists, each under its own heading, the identifiers missing, standing twice and with
// texts joined from several lines, and the XLIFF units that kept their source text (the first 20
// of each, then how many more there are).
Message textFileProblemsMessage(const std::string& textFile, const TextFileReport& report);

}  // namespace lexdraft
