// Count Words with the analysis: each drawing's segments, words and characters, split into texts
// new to the batch, repeated within the drawing and repeated from an earlier drawing, logged as
// an aligned table; the same figures as CSV for spreadsheets.
#pragma once

#include <string>
#include <vector>

#include "commands/code_page_choice.h"
#include "commands/count_command.h"
#include "commands/options.h"
#include "commands/selection.h"
#include "commands/user_interface.h"
#include "engines/text_analysis.h"

namespace lexdraft {

struct DrawingAnalysis {
  std::string path;
  std::string name;  // the entry as chosen: the table's first column
  RepetitionFigures figures;
  std::string error;  // the cause, when the drawing could not be analysed (figures are then 0)
};

struct AnalysisResult {
  CommandOutcome outcome;
  std::vector<DrawingAnalysis> drawings;  // every drawing tried, in list order, failures too
  RepetitionFigures total;                // of the drawings analysed to the end
  std::size_t differentTexts = 0;         // in the whole batch, after trimming
};

// Analyses the selected entries of folder, in list order, as one batch; the log holds one line
// per drawing as the count writes it, then the table (analysisTable). Failures take the same
// paths as in countSelection; a drawing that fails counts for nothing later drawings repeat.
AnalysisResult analyseSelection(const std::string& folder, const std::vector<FileEntry>& entries,
                                const Options& options, const CodePageChoice& codePages,
                                const std::string& groupingSeparator, UserInterface& ui,
                                const CountSettings& settings = {});

// The table: two heading lines, one row per drawing and a total row, each ended by CR LF; the
// figures are right-aligned and written "#,##0" with groupingSeparator.
std::string analysisTable(const AnalysisResult& result, const std::string& groupingSeparator);

// The figures as comma-separated values: a heading row, one row per drawing (a failed one with
// its cause in the last column) and a "Total" row, each ended by CR LF, in UTF-8 after a
// byte-order mark so that spreadsheets read names in any script.
std::string analysisCsv(const AnalysisResult& result);
// Writes analysisCsv to path, replacing the file only once it is whole. Throws lexdraft::Error.
void saveAnalysisCsv(const std::string& path, const AnalysisResult& result);

}  // namespace lexdraft
