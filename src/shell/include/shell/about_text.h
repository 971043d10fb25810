// The text of the About box.
#pragma once

#include <string>
#include <string_view>

namespace lexdraft {

// "Version#: 0.1.0 -  Built on <buildTime>", an empty line, the paragraph that presents the
// program and an empty line, with CR LF line ends. version is major.minor.revision.
std::string aboutText(std::string_view version, std::string_view buildTime);

}  // namespace lexdraft
