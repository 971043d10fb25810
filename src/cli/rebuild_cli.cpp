/*
 * Declares the options of "lexdraft rebuild" and turns the parsed values into one reconstruction
 * run. CLI11 writes into a shared argument struct; a callback at the end of the subcommand's parse
 * refuses combinations that no single option can judge. The returned runner reads the same struct
 * afterwards, fills Options and RebuildSettings and calls reconstructSelection. Its outcome gives
 * the exit status.
 */
#include "rebuild_cli.h"

#include <memory>

#include "cli_common.h"
#include "commands/rebuild_command.h"

namespace lexdraft {
namespace {

// An empty string stands for "not given" in the font, skeleton and output fields; the callback and
// the runner test for it or pass it on as it is.
struct RebuildArguments {
  CommonOptions common;
  std::string font;
  std::string styleFont;
  bool dryRun = false;
  std::string skeletonFile;
  std::string targetDrawing;
  std::vector<std::string> textFiles;
};

}  // namespace

std::function<int(ConsoleStreams)> addRebuildCommand(CLI::App& app) {
  // The callback and the runner each hold a copy of this pointer, so the fields CLI11 writes to
  // outlive this function.
  auto args = std::make_shared<RebuildArguments>();
  CLI::App* cmd = app.add_subcommand(
      "rebuild",
      "Join each translated text file (-trans1.txt) or XLIFF file (.xlf, 1.2 or 2.1) and its "
      "skeleton (-trans2.txt) into a drawing (-trans.dxf)");
  cmd->add_option("--font", args->font,
                  "Replace the font named in the texts' inline font codes by this font; SHX font "
                  "codes (\\F) become codes of this font too");
  cmd->add_option("--style-font", args->styleFont,
                  "Give every text style this font file (e.g. simsun.ttc) and clear its big font");
  cmd->add_flag("--dry-run", args->dryRun,
                "Read each pair and report what is missing, standing twice or joined; write "
                "nothing");
  // The skeleton is read, so it must exist when the command line is parsed. The path of --output
  // gets no such check, because that drawing is yet to be written.
  cmd->add_option("--skeleton", args->skeletonFile,
                  "The skeleton file (NAME-trans2.txt) when the text file is elsewhere; the "
                  "drawing is written beside the skeleton")
      ->check(CLI::ExistingFile);
  cmd->add_option("--output", args->targetDrawing,
                  "The drawing to write (its intermediate drawing gets the extension .bak)");
  addAnswerOptions(*cmd, args->common);
  addJobsOption(*cmd, args->common);
  addCodePageOption(*cmd, args->common);
  // A file that is missing is reported in its turn, like any other that fails.
  cmd->add_option("TEXTFILE", args->textFiles,
                  "Translated text files (NAME-trans1.txt) or XLIFF files (NAME.xlf)")
      ->required();
  // These checks need the number of text files, which is known only once the options have been
  // parsed. With a.txt and b.txt, --output x.dxf would name one drawing for two results and is
  // refused; with a.txt alone it passes. Throwing here ends the parse, so the runner is not
  // reached.
  cmd->callback([args] {
    if (args->textFiles.size() > 1 && !args->skeletonFile.empty())
      throw CLI::ValidationError("--skeleton", "names the skeleton of one text file only");
    if (args->textFiles.size() > 1 && !args->targetDrawing.empty())
      throw CLI::ValidationError("--output", "names the drawing of one text file only");
  });
  return [args](ConsoleStreams streams) {
    CodePageChoice codePages = codePageChoice(args->common);
    Options options;
    // Without --font both replacement fields keep the defaults of Options; the switch and the name
    // are set together.
    if (!args->font.empty()) {
      options.replaceFont = 1;
      options.replacementFontName = args->font;
    }
    options.styleFontFile = args->styleFont;
    ConsoleInterface ui(streams, answerMode(args->common));
    RebuildSettings settings{args->skeletonFile, args->targetDrawing, args->dryRun,
                             AfterFailure::GoOn, args->common.jobs};
    // The text files are named by paths of their own, so no folder goes in front of them.
    CommandOutcome outcome =
        reconstructSelection("", entriesFor(args->textFiles), options, codePages, ui, settings);
    return exitStatusFor(outcome);
  };
}

}  // namespace lexdraft
