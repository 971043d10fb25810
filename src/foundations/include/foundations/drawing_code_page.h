// The code page a drawing names in its "$DWGCODEPAGE" header variable.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lexdraft {

// The code page name (for CodePage::open) of a "$DWGCODEPAGE" value: "ANSI_1251", "DOS850",
// "ANSI_936", "ANSI_1361" (Johab, "johab"), or a name some writers use instead ("gb2312", "big5",
// "cp1251"...); case and surrounding blanks do not matter. nullopt for a name not known, and for
// "ASCII", which names no code page.
std::optional<std::string> codePageForDrawingName(std::string_view dwgCodePage);

}  // namespace lexdraft
