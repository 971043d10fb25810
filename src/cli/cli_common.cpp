/*
 * Declares the options that subcommands share and turns the parsed values into what the commands
 * take. The add functions bind options to fields of CommonOptions, which must stay alive until
 * parsing is done. The other functions read those fields afterwards, and exitStatusFor closes the
 * run.
 */
#include "cli_common.h"

#include "foundations/drawing_code_page.h"
#include "foundations/error.h"

namespace lexdraft {

void addCodePageOption(CLI::App& command, CommonOptions& common) {
  command.add_option("--codepage", common.codepage,
                     "The code page of drawings up to AC1018, e.g. windows-1251 or ANSI_1251 "
                     "(default: the one each drawing names, else windows-1252)");
}

void addAnswerOptions(CLI::App& command, CommonOptions& common) {
  auto* yes = command.add_flag("--yes", common.yes, "Answer Yes to every overwrite question");
  auto* no = command.add_flag("--no", common.no, "Answer No to every overwrite question");
  // Giving both flags is refused while parsing, so answerMode never has to choose between them.
  yes->excludes(no);
}

void addJobsOption(CLI::App& command, CommonOptions& common) {
  command
      .add_option("-j,--jobs", common.jobs,
                  "Files handled at once (default: the number of cores); the log still comes "
                  "out in the order given, and questions are asked before work starts")
      ->check(CLI::PositiveNumber);
}

AnswerMode answerMode(const CommonOptions& common) {
  if (common.yes) return AnswerMode::AlwaysYes;
  if (common.no) return AnswerMode::AlwaysNo;
  return AnswerMode::Ask;
}

CodePageChoice codePageChoice(const CommonOptions& common) {
  if (common.codepage.empty()) return CodePageChoice::fromDrawing(CodePage::windows1252());
  try {
    // A drawing's name for a code page is translated first; a name without a translation goes to
    // CodePage::open as typed.
    std::optional<std::string> drawingName = codePageForDrawingName(common.codepage);
    return CodePage::open(drawingName.value_or(common.codepage));
  } catch (const Error& e) {
    // Rethrown as the parser's own error type, so that runCli answers with the usage status.
    throw CLI::ValidationError("--codepage", e.cause());
  }
}

std::vector<FileEntry> entriesFor(const std::vector<std::string>& paths) {
  std::vector<FileEntry> entries;
  for (const std::string& path : paths) entries.push_back(FileEntry{path, true});
  return entries;
}

int exitStatusFor(const CommandOutcome& outcome) {
  // Failure outranks the partial results: a run that failed and also skipped files returns
  // kExitFailed.
  if (outcome.failed) return kExitFailed;
  if (outcome.skipped > 0 || outcome.missingSegments > 0 || outcome.joinedSegments > 0 ||
      outcome.duplicateIdentifiers > 0 || outcome.keptSources > 0 || outcome.cutShort > 0)
    return kExitPartial;
  return kExitDone;
}

}  // namespace lexdraft
