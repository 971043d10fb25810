// Which code page the text of a drawing up to AC1018 is read and written in: the one the user
// gave, or the one the drawing names in "$DWGCODEPAGE", or a default. Later drawings hold UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundations/code_page.h"

namespace lexdraft {

struct CodePageChoice {
  // A code page given for every drawing. Implicit, so that passing a code page means using it.
  CodePageChoice(CodePage page) : given(std::move(page)) {}  // NOLINT(google-explicit-constructor)
  // Each drawing's own code page; fallback where a drawing names none that can be read.
  static CodePageChoice fromDrawing(CodePage fallback) {
    CodePageChoice choice(fallback);
    choice.given.reset();
    choice.fallback = std::move(fallback);
    return choice;
  }

  std::optional<CodePage> given;  // none: each drawing's own
  CodePage fallback = CodePage::windows1252();
};

// The code page of one drawing, what the status log says of it, and a warning when the drawing
// named no code page that can be read.
struct DrawingCodePage {
  CodePage page;
  std::string logLine;  // "Code page: windows-1251 (from the drawing)" with CR LF
  std::string warning;  // empty when there is nothing to warn of
};

// drawingName: the "$DWGCODEPAGE" value found in the file at path, if any. For drawings after
// AC1018 the page is the one given, or the fallback (the word rule asks it which characters it
// lacks); their text is UTF-8 all the same.
DrawingCodePage codePageForDrawing(const CodePageChoice& choice, std::int32_t version,
                                   const std::optional<std::string>& drawingName,
                                   const std::string& path);

}  // namespace lexdraft
