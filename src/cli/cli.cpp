/*
 * Builds the command line parser, lets each subcommand add its options, and runs the one that was
 * named. Adding a command returns a function that is kept by name and called only after parsing
 * has filled its arguments. Whatever the parser throws becomes text on a stream and an exit
 * status.
 */
#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <map>
#include <ostream>

#include "count_cli.h"
#include "extract_cli.h"
#include "rebuild_cli.h"
#ifdef LEXDRAFT_PREVIEW
#include "preview_cli.h"
#endif

namespace lexdraft {

int runCli(int argc, const char* const* argv, ConsoleStreams streams) {
  CLI::App app{"Lexdraft: translate the texts of ASCII DXF drawings in any CAT tool", "lexdraft"};
  app.set_version_flag("--version", std::string("lexdraft ") + LEXDRAFT_VERSION);
  app.require_subcommand(1);
  std::map<std::string, std::function<int(ConsoleStreams)>> commands;
  commands["extract"] = addExtractCommand(app);
  commands["rebuild"] = addRebuildCommand(app);
  commands["count"] = addCountCommand(app);
#ifdef LEXDRAFT_PREVIEW
  commands["preview"] = addPreviewCommand(app);
#endif
  // The command runs inside the try, so a ValidationError it throws is reported as a usage error
  // too. Help and version requests are also kinds of ParseError, so their handlers must come
  // before that one.
  try {
    app.parse(argc, argv);
    for (auto& [name, run] : commands) {
      if (app.got_subcommand(name)) return run(streams);
    }
    return kExitUsage;
  } catch (const CLI::CallForHelp&) {
    streams.out << app.help();
    return kExitDone;
  } catch (const CLI::CallForAllHelp&) {
    streams.out << app.help("", CLI::AppFormatMode::All);
    return kExitDone;
  } catch (const CLI::CallForVersion& e) {
    streams.out << e.what() << "\n";
    return kExitDone;
  } catch (const CLI::ParseError& e) {
    streams.err << "lexdraft: " << e.what() << "\n";
    streams.err << "Run with --help for more information.\n";
    return kExitUsage;
  }
}

}  // namespace lexdraft
