/*
 * Turns the outcome of a preview run into a JSON object or into plain lines for a person, built up
 * in one string and returned. Both report functions take the comparison as a pointer that may be
 * null, which stands for a drawing that was drawn without an original beside it. Texts arrive as
 * UTF-16 and leave as UTF-8; the JSON form passes its strings through the escaping helper of the
 * outer namespace.
 */
#include "preview/report.h"

#include <cstdio>

#include "foundations/json_string.h"
#include "foundations/utf8.h"

namespace lexdraft::preview {
namespace {

std::string utf8(std::u16string_view text) {
  return encodeUtf8(text);
}

// Three decimals: 1.25 gives 1.250. snprintf cuts what does not fit, so the buffer cannot
// overflow.
std::string ratioText(double ratio) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", ratio);
  return buffer;
}

// One line of a text for the report: line feeds shown as " / ".
std::string oneLine(std::u16string_view text) {
  std::string out;
  // Going byte by byte is sound because UTF-8 uses the byte of a line feed for nothing else.
  for (char c : utf8(text)) {
    if (c == '\n') {
      out += " / ";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string jsonString(std::string_view utf8) {
  // Without the qualifier the name would find this very function and recurse without end.
  return lexdraft::jsonString(utf8);
}

std::string jsonString(std::u16string_view text) {
  // The temporary string lives until the call is over, so the view into it stays valid.
  return jsonString(std::string_view(utf8(text)));
}

// With no comparison, original becomes null, the three counts are left out and flagged is an empty
// list.
std::string reportJson(const ReportHeading& heading, const Comparison* c) {
  std::string out = "{\n";
  out += "  \"drawing\": " + jsonString(std::string_view(heading.drawing)) + ",\n";
  out += "  \"original\": " +
         (c ? jsonString(std::string_view(heading.original)) : std::string("null")) + ",\n";
  out += "  \"output\": " + jsonString(std::string_view(heading.output)) + ",\n";
  out += "  \"codePage\": " + jsonString(std::string_view(heading.codePage)) + ",\n";
  if (c) {
    out += "  \"texts\": " + std::to_string(c->texts) + ",\n";
    out += "  \"matched\": " + std::to_string(c->matched) + ",\n";
    out += "  \"changed\": " + std::to_string(c->changed) + ",\n";
  }
  out += "  \"flagged\": [";
  const std::size_t flagged = c ? c->flagged.size() : 0;
  for (std::size_t i = 0; i < flagged; ++i) {
    const FlaggedText& f = c->flagged[i];
    // The separator goes before an entry, so no comma follows the last.
    out += i == 0 ? "\n" : ",\n";
    out += "    {\"handle\": " + jsonString(f.handle) + ", \"layer\": " + jsonString(f.layer) +
           ", \"kind\": " + (f.multiline ? "\"MTEXT\"" : "\"TEXT\"") +
           ", \"original\": " + jsonString(f.original) +
           ", \"translation\": " + jsonString(f.translation) +
           ", \"ratio\": " + ratioText(f.ratio) +
           ", \"measure\": " + (f.ratioOfLines ? "\"lines\"" : "\"width\"") + "}";
  }
  out += flagged == 0 ? "]\n" : "\n  ]\n";
  out += "}\n";
  return out;
}

std::string reportText(const ReportHeading& heading, const Comparison* c) {
  if (!c) return heading.drawing + ": drawn to " + heading.output + "\n";
  std::string out = heading.drawing + " compared with " + heading.original + ": " +
                    std::to_string(c->texts) + " texts, " + std::to_string(c->changed) +
                    " changed, " + std::to_string(c->flagged.size()) +
                    " taking more room than their originals; drawn to " + heading.output + "\n";
  for (const FlaggedText& f : c->flagged) {
    out += "  " + (f.handle.empty() ? std::string("(no handle)") : utf8(f.handle)) + "  layer " +
           utf8(f.layer) + "  " + (f.ratioOfLines ? "lines x" : "width x") + ratioText(f.ratio) +
           "\n    original:    " + oneLine(f.original) +
           "\n    translation: " + oneLine(f.translation) + "\n";
  }
  return out;
}

}  // namespace lexdraft::preview
