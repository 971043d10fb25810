/*
 * Splits a locale name into language and region and looks up a Windows code page. Only Chinese
 * depends on the region; other languages go through a table, with windows-1252 as the fallback.
 */
#include "shell/ansi_code_page.h"

#include <array>
#include <utility>

namespace lexdraft {

std::string ansiCodePageForLocale(std::string_view localeName) {
  // Without a separator the whole name is the language. "ru_RU.UTF-8" gives "ru" here and "RU" as
  // region below.
  std::string_view language = localeName.substr(0, localeName.find_first_of("_-.@"));
  std::string_view region;
  if (std::size_t sep = localeName.find_first_of("_-"); sep != std::string_view::npos) {
    region = localeName.substr(sep + 1);
    region = region.substr(0, region.find_first_of(".@"));
  }
  if (language == "zh") {
    // Plain "zh", with an empty region, gets windows-936.
    bool traditional = region == "TW" || region == "HK" || region == "MO" || region == "Hant";
    return traditional ? "windows-950" : "windows-936";
  }
  // The size must equal the number of pairs: a spare empty entry would match an empty locale name
  // and return an empty page name.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 36> kByLanguage{{
      {"cs", "windows-1250"}, {"pl", "windows-1250"}, {"hu", "windows-1250"},
      {"sk", "windows-1250"}, {"sl", "windows-1250"}, {"hr", "windows-1250"},
      {"ro", "windows-1250"}, {"sq", "windows-1250"}, {"bs", "windows-1250"},
      {"ru", "windows-1251"}, {"uk", "windows-1251"}, {"be", "windows-1251"},
      {"bg", "windows-1251"}, {"mk", "windows-1251"}, {"sr", "windows-1251"},
      {"kk", "windows-1251"}, {"ky", "windows-1251"}, {"tt", "windows-1251"},
      {"mn", "windows-1251"}, {"el", "windows-1253"}, {"tr", "windows-1254"},
      {"az", "windows-1254"}, {"he", "windows-1255"}, {"iw", "windows-1255"},
      {"yi", "windows-1255"}, {"ar", "windows-1256"}, {"fa", "windows-1256"},
      {"ur", "windows-1256"}, {"lt", "windows-1257"}, {"lv", "windows-1257"},
      {"et", "windows-1257"}, {"vi", "windows-1258"}, {"th", "windows-874"},
      {"ja", "windows-932"},  {"ko", "windows-949"},  {"ba", "windows-1251"},
  }};
  // The comparison is exact, so language codes must be in lower case.
  for (const auto& [code, page] : kByLanguage)
    if (code == language) return std::string(page);
  return "windows-1252";
}

}  // namespace lexdraft
