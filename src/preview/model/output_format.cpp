/*
 * Picks the output format from a path's extension, whatever its letter case. Other extensions, or
 * none, give nullopt, which runPreview and writeScene turn into an error.
 */
#include "preview/model/output_format.h"

#include <cctype>

namespace lexdraft::preview {
namespace {

std::string lowerExtension(const std::string& path) {
  std::size_t dot = path.find_last_of('.');
  std::size_t slash = path.find_last_of("/\\");
  // A dot before the last slash belongs to a folder: a.b/plan has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

std::optional<OutputFormat> outputFormatFor(const std::string& path) {
  std::string ext = lowerExtension(path);
  if (ext == ".svg") return OutputFormat::Svg;
  if (ext == ".pdf") return OutputFormat::Pdf;
  if (ext == ".png") return OutputFormat::Png;
  return std::nullopt;
}

}  // namespace lexdraft::preview
