#include "rebuild_cli.h"

#include <memory>

#include "cli_common.h"
#include "commands/rebuild_command.h"

namespace lexdraft {
namespace {

struct RebuildArguments {
  CommonOptions common;
  std::string font;
  std::vector<std::string> textFiles;
};

}  // namespace

std::function<int(ConsoleStreams)> addRebuildCommand(CLI::App& app) {
  auto args = std::make_shared<RebuildArguments>();
  CLI::App* cmd = app.add_subcommand(
      "rebuild",
      "Join each translated text file (-trans1.txt) and its skeleton (-trans2.txt) into a drawing "
      "(-trans.dxf)");
  cmd->add_option("--font", args->font,
                  "Replace the font named in the texts' inline font codes (\\f) by this font");
  addAnswerOptions(*cmd, args->common);
  addCodePageOption(*cmd, args->common);
  cmd->add_option("TEXTFILE", args->textFiles, "Translated text files (NAME-trans1.txt)")
      ->required()
      ->check(CLI::ExistingFile);
  return [args](ConsoleStreams streams) {
    CodePage ansi = openCodePage(args->common);
    Options options;
    if (!args->font.empty()) {
      options.replaceFont = 1;
      options.replacementFontName = args->font;
    }
    ConsoleInterface ui(streams, answerMode(args->common));
    CommandOutcome outcome =
        reconstructSelection("", entriesFor(args->textFiles), options, ansi, ui);
    return exitStatusFor(outcome);
  };
}

}  // namespace lexdraft
