// Comparing a drawing with its copy rebuilt from an untranslated pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundations/code_page.h"
#include "support/drawing_comparison.h"

namespace lexdraft::testing {

// The drawing's version, or none when its "$ACADVER" value is no number.
std::optional<std::int32_t> drawingVersion(const std::string& path);
// The code page named by "$DWGCODEPAGE" ("ANSI_1251" is windows-1251), as a user would set it.
CodePage codePageOf(const std::string& path);
// True where the python3 helpers below can run (not in the Windows build, whose tests run under
// wine: the Linux run of the same tests checks the drawings with them).
bool canRunPythonHelpers();

// Runs the outside DXF reader over the jobs (see compare_drawings.py); "" when all agree and it
// could read at least mustCompare of the originals, else its report.
std::string compareWithDxfReader(const std::string& jobs, const std::string& scratchFolder,
                                 std::size_t mustCompare);
// One job per line.
std::size_t jobCount(const std::string& jobs);

// The texts of the drawing's TEXT and MTEXT entities as the outside DXF reader reads them (see
// drawing_texts.py), UTF-8, in drawing order, into texts; "" when it read them, else its report.
std::string textsByDxfReader(const std::string& drawing, const std::string& scratchFolder,
                             std::vector<std::string>& texts);

// Writes the drawings of code_page_drawings.py into folder (NAME.dxf, and NAME.words with the texts
// their text files must show); "" when done, else its report.
std::string makeCodePageDrawings(const std::string& folder);

// "" when none of the drawings names an SHX font any more, else what code_page_drawings.py found.
std::string shxFontsLeft(const std::vector<std::string>& drawings,
                         const std::string& scratchFolder);

}  // namespace lexdraft::testing
