// What a preview is written as, by the output file's name: the command line checks it before
// anything is drawn, without Qt.
#pragma once

#include <optional>
#include <string>

namespace lexdraft::preview {

enum class OutputFormat { Svg, Pdf, Png };

// By the file's extension (.svg, .pdf, .png, any case); nothing for others.
std::optional<OutputFormat> outputFormatFor(const std::string& path);

}  // namespace lexdraft::preview
