#include "foundations/drawing_code_page.h"

#include <utility>

namespace lexdraft {
namespace {

// Lower-case drawing names. Windows code pages go by their "windows-" names, which give
// Microsoft's tables; the DOS code pages have only IBM's, which differ from Microsoft's in the
// control characters 1A, 1C and 7F alone.
constexpr std::pair<std::string_view, std::string_view> kNames[] = {
    {"ansi_874", "windows-874"},
    {"ansi_932", "windows-932"},
    {"ansi_936", "windows-936"},
    {"ansi_949", "windows-949"},
    {"ansi_950", "windows-950"},
    {"ansi_1250", "windows-1250"},
    {"ansi_1251", "windows-1251"},
    {"ansi_1252", "windows-1252"},
    {"ansi_1253", "windows-1253"},
    {"ansi_1254", "windows-1254"},
    {"ansi_1255", "windows-1255"},
    {"ansi_1256", "windows-1256"},
    {"ansi_1257", "windows-1257"},
    {"ansi_1258", "windows-1258"},
    {"ansi_1361", "johab"},  // a code page of our own: ICU has none
    {"dos437", "ibm-437"},
    {"dos850", "ibm-850"},
    {"dos852", "ibm-852"},
    {"dos855", "ibm-855"},
    {"dos857", "ibm-857"},
    {"dos860", "ibm-860"},
    {"dos861", "ibm-861"},
    {"dos863", "ibm-863"},
    {"dos864", "ibm-864"},
    {"dos865", "ibm-865"},
    {"dos866", "ibm-866"},
    {"dos869", "ibm-869"},
    {"dos932", "windows-932"},
    // Names other writers use.
    {"gb2312", "windows-936"},  // GBK, a superset, is what such drawings hold
    {"gbk", "windows-936"},
    {"cp936", "windows-936"},
    {"big5", "windows-950"},
    {"cp950", "windows-950"},
    {"ksc5601", "windows-949"},
    {"euc-kr", "windows-949"},
    {"cp949", "windows-949"},
    {"johab", "johab"},
    {"cp1361", "johab"},
    {"shift_jis", "windows-932"},
    {"sjis", "windows-932"},
    {"cp932", "windows-932"},
    {"cp874", "windows-874"},
    {"cp1250", "windows-1250"},
    {"cp1251", "windows-1251"},
    {"cp1252", "windows-1252"},
    {"cp1253", "windows-1253"},
    {"cp1254", "windows-1254"},
    {"cp1255", "windows-1255"},
    {"cp1256", "windows-1256"},
    {"cp1257", "windows-1257"},
    {"cp1258", "windows-1258"},
    // Latin-1 as labelled is windows-1252 in practice; the two differ only in 80 to 9F, controls
    // in Latin-1.
    {"iso8859-1", "windows-1252"},
    {"iso8859-2", "ISO-8859-2"},
    {"iso8859-3", "ISO-8859-3"},
    {"iso8859-4", "ISO-8859-4"},
    {"iso8859-5", "ISO-8859-5"},
    {"iso8859-6", "ISO-8859-6"},
    {"iso8859-7", "ISO-8859-7"},
    {"iso8859-8", "ISO-8859-8"},
    {"iso8859-9", "ISO-8859-9"},
    {"iso8859-10", "ISO-8859-10"},
    {"mac-roman", "macintosh"},
    {"utf-8", "UTF-8"},
    {"utf8", "UTF-8"},
};

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::optional<std::string> codePageForDrawingName(std::string_view dwgCodePage) {
  while (!dwgCodePage.empty() && isBlank(dwgCodePage.front())) dwgCodePage.remove_prefix(1);
  while (!dwgCodePage.empty() && isBlank(dwgCodePage.back())) dwgCodePage.remove_suffix(1);
  std::string name(dwgCodePage);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  // Spellings of the same names: "windows-1251" for "cp1251", "iso-8859-2" for "iso8859-2".
  if (name.starts_with("windows-")) name.replace(0, 8, "cp");
  if (name.starts_with("iso-8859-")) name.erase(3, 1);
  for (const auto& [drawingName, icuName] : kNames)
    if (name == drawingName) return std::string(icuName);
  return std::nullopt;
}

}  // namespace lexdraft
