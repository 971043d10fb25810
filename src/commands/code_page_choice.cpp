/*
 * Chooses the code page a drawing is read in and says in a log line where the choice came from.
 * The sources are tried in a fixed order: the drawing's version, the page the user gave, the name
 * in the drawing and at last the fallback. A warning is added when the drawing names no page or
 * one that cannot be matched.
 */
#include "commands/code_page_choice.h"

#include "foundations/codecs.h"
#include "foundations/drawing_code_page.h"

namespace lexdraft {
namespace {

std::string logLine(std::string_view name, std::string_view source) {
  return "Code page: " + std::string(name) + " (" + std::string(source) + ")\r\n";
}

// Drawings that say "ASCII" hold only ASCII text, which the default reads as well as any.
bool saysAscii(std::string_view name) {
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  if (name.size() != 5) return false;
  for (std::size_t i = 0; i < 5; ++i) {
    char c = name[i];
    // Folds ASCII letters by hand, whatever the locale: 'a' is 97 and becomes 65, 'A'. So " Ascii
    // " matches once its spaces are gone.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != "ASCII"[i]) return false;
  }
  return true;
}

}  // namespace

DrawingCodePage codePageForDrawing(const CodePageChoice& choice, std::int32_t version,
                                   const std::optional<std::string>& drawingName,
                                   const std::string& path) {
  // The version outranks even a given page. The result still needs a page, so it carries the given
  // one or the fallback, while the log says UTF-8.
  if (isUtf8Version(version)) {
    return {choice.given.value_or(choice.fallback), logLine("UTF-8", "drawings after AC1018"), ""};
  }
  // A given page wins over the name in the drawing, with no warning if the two differ.
  if (choice.given) return {*choice.given, logLine(choice.given->name(), "given"), ""};
  const CodePage& fallback = choice.fallback;
  if (!drawingName) {
    return {fallback, logLine(fallback.name(), "default"),
            path + " names no code page ($DWGCODEPAGE); " + fallback.name() + " is used."};
  }
  if (std::optional<std::string> icuName = codePageForDrawingName(*drawingName)) {
    // When the drawing names the fallback's own page, the one at hand is returned and none is
    // opened.
    if (*icuName == fallback.name()) return {fallback, logLine(*icuName, "from the drawing"), ""};
    return {CodePage::open(*icuName), logLine(*icuName, "from the drawing"), ""};
  }
  // Must come before the last return, which would warn about a name that does no harm.
  if (saysAscii(*drawingName)) return {fallback, logLine(fallback.name(), "default"), ""};
  return {fallback, logLine(fallback.name(), "default"),
          path + " names the code page \"" + *drawingName + "\", which Lexdraft cannot read; " +
              fallback.name() + " is used."};
}

}  // namespace lexdraft
