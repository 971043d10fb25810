// The system ANSI code page of drawings up to AC1018, as a Windows system of the user's language
// would have it.
#pragma once

#include <string>
#include <string_view>

namespace lexdraft {

// The code page name (for CodePage::open) for a locale name such as "ru_RU.UTF-8" or "zh_TW";
// "windows-1252" for Western languages and for anything not recognised ("C", "POSIX", "").
std::string ansiCodePageForLocale(std::string_view localeName);

}  // namespace lexdraft
