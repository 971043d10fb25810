/*
 * Declares the options of "lexdraft preview" and completes the parsed arguments before the drawing
 * starts. CLI11 fills a shared PreviewArguments while it parses; the returned runner then adds
 * what the values alone cannot tell, namely which options were given. It tests the code page name
 * and passes the struct to runPreviewCommand, whose result is the exit status.
 */
#include "preview_cli.h"

#include <memory>

#include "foundations/code_page.h"
#include "foundations/error.h"
#include "preview/model/output_format.h"

namespace lexdraft {

std::function<int(ConsoleStreams)> addPreviewCommand(CLI::App& app) {
  auto args = std::make_shared<PreviewArguments>();
  CLI::App* cmd = app.add_subcommand(
      "preview",
      "Draw a drawing's model space to SVG, PDF or PNG; a translated drawing is compared with its "
      "original and the texts that take more room are marked and listed");
  cmd->add_option("--output,-o", args->output,
                  "FILE.svg, FILE.pdf or FILE.png (default NAME-preview.png beside the drawing)")
      ->check([](const std::string& path) {
        // For CLI11 an empty string means the value is accepted; other text is the error shown to
        // the user.
        return preview::outputFormatFor(path) ? std::string()
                                              : std::string(
                                                    "the preview is written as .svg, "
                                                    ".pdf or .png");
      });
  // The option itself is kept, since its count tells "not given" from "given with an empty value".
  CLI::Option* compare =
      cmd->add_option("--compare", args->original,
                      "The original drawing (default NAME.dxf beside a NAME-trans.dxf)");
  cmd->add_flag("--json", args->json, "Print the report as one JSON object");
  CLI::Option* codepage = cmd->add_option(
      "--codepage", args->codepage,
      "Read drawings up to AC1018 in this code page, whatever they name (default: the code page "
      "they name, else windows-1252)");
  cmd->add_option("DRAWING", args->drawing, "ASCII DXF drawing")->required();
  // The two option pointers belong to the app, so the app must outlive this runner.
  return [args, compare, codepage](ConsoleStreams streams) {
    args->compareGiven = compare->count() > 0;
    args->codepageGiven = codepage->count() > 0;
    if (args->codepageGiven) {
      try {
        // Opened just to test the name, and the page is dropped. A bad name so becomes an error of
        // the command line. It is thrown from the runner, after the parse, so the runner's caller
        // has to handle CLI11's exceptions too.
        CodePage::open(args->codepage);
      } catch (const Error& e) {
        throw CLI::ValidationError("--codepage", e.cause());
      }
    }
    return runPreviewCommand(*args, streams);
  };
}

}  // namespace lexdraft
