/*
 * Puts the version and build time, unchanged, into the fixed wording of the About box.
 */
#include "shell/about_text.h"

namespace lexdraft {

std::string aboutText(std::string_view version, std::string_view buildTime) {
  std::string text = "Version#: ";
  text += version;
  text += " -  Built on ";
  text += buildTime;
  text += "\r\n\r\n";
  // The adjacent literals join into one paragraph without line breaks, so each piece but the last
  // needs its trailing space.
  text +=
      "Lexdraft is a tool for professional translators. It extracts the translatable text of "
      "AutoCAD drawings saved as DXF into a numbered text file, so that the drawing can be "
      "translated offline in any CAT tool (Trados, SDLX, Wordfast, DejaVu and others), and then "
      "joins the translation back into a translated DXF working file. It supports Unicode "
      "encoding to translate in any language.";
  text += "\r\n\r\n";
  return text;
}

}  // namespace lexdraft
