/*
 * Checks which Windows code page is chosen for a locale name, and that every page expected here
 * can really be opened.
 */
#include "shell/ansi_code_page.h"

#include <gtest/gtest.h>

#include "foundations/code_page.h"

namespace lexdraft {
namespace {

TEST(AnsiCodePage, FollowsTheLanguageOfTheLocale) {
  // The language decides, and encoding suffixes and "@latin" change nothing. Chinese also depends
  // on the region: TW and HK give 950, CN and a bare "zh" 936. Names without a language fall back
  // to windows-1252.
  const std::pair<const char*, const char*> cases[] = {
      {"en_US.UTF-8", "windows-1252"}, {"de_DE", "windows-1252"},
      {"C", "windows-1252"},           {"", "windows-1252"},
      {"POSIX", "windows-1252"},       {"pl_PL.UTF-8", "windows-1250"},
      {"ru_RU", "windows-1251"},       {"sr_RS@latin", "windows-1251"},
      {"el_GR", "windows-1253"},       {"tr_TR", "windows-1254"},
      {"he_IL", "windows-1255"},       {"ar_EG", "windows-1256"},
      {"lt_LT", "windows-1257"},       {"vi_VN", "windows-1258"},
      {"th_TH", "windows-874"},        {"ja_JP.UTF-8", "windows-932"},
      {"ko_KR", "windows-949"},        {"zh_CN", "windows-936"},
      {"zh", "windows-936"},           {"zh_TW.UTF-8", "windows-950"},
      {"zh_HK", "windows-950"},
  };
  for (const auto& [locale, page] : cases) {
    EXPECT_EQ(ansiCodePageForLocale(locale), page) << locale;
    EXPECT_NO_THROW(CodePage::open(ansiCodePageForLocale(locale))) << page;
  }
}

}  // namespace
}  // namespace lexdraft
