// The Extraction command: every chosen drawing becomes its translation file pair beside it.
#pragma once

#include <string>
#include <vector>

#include "app/file_entry.h"
#include "app/options.h"
#include "app/user_interface.h"
#include "foundations/code_page.h"

namespace lexdraft {

inline constexpr std::string_view kTextFileSuffix = "-trans1.txt";
inline constexpr std::string_view kSkeletonFileSuffix = "-trans2.txt";

// Extracts the selected entries of folder, in list order. With an empty folder each name is a
// path used as given.
CommandOutcome extractSelection(const std::string& folder, const std::vector<FileEntry>& entries,
                                const Options& options, const CodePage& ansi, UserInterface& ui);

// Writes the pair basePath + "-trans1.txt" / "-trans2.txt" for one drawing. Both files are written
// under temporary names and replace the old pair only when complete. Throws lexdraft::Error.
void extractDrawing(const std::string& drawingPath, const std::string& basePath,
                    const Options& options, const CodePage& ansi, UserInterface& ui);

}  // namespace lexdraft
