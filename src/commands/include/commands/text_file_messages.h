// The messages that report what re-construction found wrong in a text file.
#pragma once

#include <string>

#include "engines/segment_texts.h"

namespace lexdraft {

// "Error in file: wrong structure or corrupted identifier ##000007##"
std::string missingIdentifierMessage(const std::string& identifier);
// "FILE, line 41: ##000005## stands here a second time; ..."
std::string duplicateIdentifierMessage(const std::string& textFile,
                                       const DuplicateIdentifier& duplicate);
// "FILE, line 9: the text of ##000003## runs over 2 lines; ..."
std::string joinedTextMessage(const std::string& textFile, const JoinedText& joined);

// "FILE, line 12: unit 7: code 2 is missing; its source text is kept"
std::string keptSourceMessage(const std::string& xliffFile, const KeptSource& kept);

}  // namespace lexdraft
