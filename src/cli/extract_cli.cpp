#include "extract_cli.h"

#include <memory>

#include "cli_common.h"
#include "commands/extract_command.h"

namespace lexdraft {
namespace {

struct ExtractArguments {
  CommonOptions common;
  bool mtext = true;
  bool dtext = true;
  bool leader = true;
  bool other = false;
  bool coordinates = false;
  std::vector<std::string> drawings;
};

}  // namespace

std::function<int(ConsoleStreams)> addExtractCommand(CLI::App& app) {
  auto args = std::make_shared<ExtractArguments>();
  CLI::App* cmd = app.add_subcommand(
      "extract", "Write the translation file pair (-trans1.txt, -trans2.txt) beside each drawing");
  cmd->add_flag("--mtext,!--no-mtext", args->mtext, "Extract MTEXT (default on)");
  cmd->add_flag("--dtext,!--no-dtext", args->dtext,
                "Extract TEXT, table cells and fields (default on)");
  cmd->add_flag("--leader,!--no-leader", args->leader, "Extract multileaders (default on)");
  cmd->add_flag("--other,!--no-other", args->other,
                "Extract the texts of every other object (default off)");
  cmd->add_flag("--coordinates", args->coordinates, "Add X,Y,Z to the identifier lines");
  addAnswerOptions(*cmd, args->common);
  addCodePageOption(*cmd, args->common);
  cmd->add_option("DRAWING", args->drawings, "ASCII DXF drawings")
      ->required()
      ->check(CLI::ExistingFile);
  return [args](ConsoleStreams streams) {
    CodePage ansi = openCodePage(args->common);
    Options options;
    options.mtext = args->mtext;
    options.dtext = args->dtext;
    options.leader = args->leader;
    options.otherObjects = args->other;
    options.includeCoordinates = args->coordinates;
    ConsoleInterface ui(streams, answerMode(args->common));
    CommandOutcome outcome = extractSelection("", entriesFor(args->drawings), options, ansi, ui);
    return exitStatusFor(outcome);
  };
}

}  // namespace lexdraft
