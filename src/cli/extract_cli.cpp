/*
 * Declares the options of "lexdraft extract" and turns the parsed values into one extraction run.
 * The work has two phases joined by a shared argument struct: CLI11 writes into its fields while
 * it parses, and the returned runner reads them later. The runner must therefore be called after
 * the parse, not before. It copies the fields into Options and ExtractSettings, hands them to
 * extractSelection and maps the outcome to an exit status.
 */
#include "extract_cli.h"

#include <map>
#include <memory>

#include "cli_common.h"
#include "commands/extract_command.h"

namespace lexdraft {
namespace {

// The initial values here are the defaults: CLI11 leaves the field of an option that was not given
// untouched. The help texts repeat them as "default on" or "default off", so change both together.
struct ExtractArguments {
  CommonOptions common;
  bool mtext = true;
  bool dtext = true;
  bool leader = true;
  bool other = false;
  bool coordinates = false;
  TranslationFile format = TranslationFile::TextPair;
  std::string outputFolder;
  std::vector<std::string> drawings;
};

}  // namespace

std::function<int(ConsoleStreams)> addExtractCommand(CLI::App& app) {
  // CLI11 keeps references to these fields after this function returns. The runner's copy of the
  // pointer keeps them alive, so the caller must hold the runner until parsing is over.
  auto args = std::make_shared<ExtractArguments>();
  CLI::App* cmd = app.add_subcommand(
      "extract",
      "Write the translation file pair (-trans1.txt, -trans2.txt) or an XLIFF file (.xlf) and "
      "its skeleton (-trans2.txt) beside each drawing");
  // The "!" makes --no-mtext store false in the same field, so one bool serves both spellings.
  cmd->add_flag("--mtext,!--no-mtext", args->mtext, "Extract MTEXT (default on)");
  cmd->add_flag("--dtext,!--no-dtext", args->dtext,
                "Extract TEXT, table cells and fields (default on)");
  cmd->add_flag("--leader,!--no-leader", args->leader, "Extract multileaders (default on)");
  cmd->add_flag("--other,!--no-other", args->other,
                "Extract the texts of every other object (default off)");
  cmd->add_flag("--coordinates", args->coordinates, "Add X,Y,Z to the identifier lines");
  const std::map<std::string, TranslationFile> formats{{"pair", TranslationFile::TextPair},
                                                       {"xliff", TranslationFile::Xliff12},
                                                       {"xliff2", TranslationFile::Xliff21}};
  // The transformer replaces the typed word by its enum value before it is stored, so "XLIFF2"
  // selects Xliff21; an unknown word ends the parse with an error.
  cmd->add_option("--format", args->format,
                  "What to translate: pair (the text file, default), xliff (XLIFF 1.2) or xliff2 "
                  "(XLIFF 2.1)")
      ->transform(CLI::CheckedTransformer(formats, CLI::ignore_case));
  // The folder must already stand: a missing one is refused while parsing, before a drawing is
  // read.
  cmd->add_option("--output-dir", args->outputFolder,
                  "Write the pairs into this folder instead of beside each drawing")
      ->check(CLI::ExistingDirectory);
  addAnswerOptions(*cmd, args->common);
  addJobsOption(*cmd, args->common);
  addCodePageOption(*cmd, args->common);
  // A file that is missing is reported in its turn, like any other that fails.
  cmd->add_option("DRAWING", args->drawings, "ASCII DXF drawings")->required();
  return [args](ConsoleStreams streams) {
    CodePageChoice codePages = codePageChoice(args->common);
    Options options;
    options.mtext = args->mtext;
    options.dtext = args->dtext;
    options.leader = args->leader;
    options.otherObjects = args->other;
    options.includeCoordinates = args->coordinates;
    options.translationFile = args->format;
    ConsoleInterface ui(streams, answerMode(args->common));
    ExtractSettings settings{args->outputFolder, AfterFailure::GoOn, args->common.jobs};
    // The folder is empty because the names come from the command line as paths of their own.
    CommandOutcome outcome =
        extractSelection("", entriesFor(args->drawings), options, codePages, ui, settings);
    return exitStatusFor(outcome);
  };
}

}  // namespace lexdraft
