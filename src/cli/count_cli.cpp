/*
 * Adds the count subcommand and runs it as a plain word count or as an analysis of repetitions.
 * Parsing fills a shared CountArguments; the returned function turns it into Options, a code page
 * choice and console streams, then calls countSelection or analyseSelection. With --json the log
 * is dropped and a single object is written to the real output stream instead. The outcome of the
 * run decides the exit status.
 */
#include "count_cli.h"

#include <memory>
#include <ostream>
#include <utility>

#include "cli_common.h"
#include "commands/analysis_command.h"
#include "commands/count_command.h"
#include "foundations/json_string.h"
#include "foundations/platform.h"
#include "foundations/utf8.h"

namespace lexdraft {
namespace {

// The initial values are the defaults of the command, since an option that is not given leaves its
// field alone.
struct CountArguments {
  CommonOptions common;
  bool ignoreNumbers = true;
  bool mtext = true;
  bool dtext = true;
  bool leader = true;
  bool other = false;
  bool json = false;
  bool analysis = false;
  // Empty means that no CSV file is written.
  std::string csvFile;
  std::vector<std::string> drawings;
};

void writeJson(std::ostream& out, const CountResult& result) {
  out << "{\"drawings\": [";
  for (std::size_t i = 0; i < result.drawings.size(); ++i) {
    // The separator goes before each entry but the first, so an empty list stays [] and no comma
    // trails.
    out << (i ? ", " : "") << "{\"path\": " << jsonString(result.drawings[i].path)
        << ", \"words\": " << result.drawings[i].words << "}";
  }
  out << "], \"failures\": [";
  const std::vector<FailedEntry>& failures = result.outcome.failures;
  for (std::size_t i = 0; i < failures.size(); ++i) {
    out << (i ? ", " : "") << "{\"path\": " << jsonString(failures[i].path)
        << ", \"error\": " << jsonString(failures[i].cause) << "}";
  }
  out << "], \"totalWords\": " << result.totalWords << "}\n";
}

// Writes bare members without braces or an outer comma, so the caller can place them in any object
// and add more after them.
void writeFigures(std::ostream& out, const TextFigures& figures) {
  out << "\"segments\": " << figures.segments << ", \"words\": " << figures.words
      << ", \"characters\": " << figures.characters
      << ", \"charactersWithSpaces\": " << figures.charactersWithSpaces;
}

void writeRepetitions(std::ostream& out, const RepetitionFigures& figures) {
  // The overall figures come first and unnested; each band below then begins with its own comma
  // and repeats the same four keys inside an object.
  writeFigures(out, figures.all);
  const std::pair<const char*, const TextFigures*> bands[] = {
      {"new", &figures.fresh},
      {"repeatedWithin", &figures.repeatedWithin},
      {"repeatedAcross", &figures.repeatedAcross}};
  for (const auto& [key, band] : bands) {
    out << ", \"" << key << "\": {";
    writeFigures(out, *band);
    out << "}";
  }
}

void writeAnalysisJson(std::ostream& out, const AnalysisResult& result) {
  out << "{\"drawings\": [";
  for (std::size_t i = 0; i < result.drawings.size(); ++i) {
    const DrawingAnalysis& drawing = result.drawings[i];
    out << (i ? ", " : "") << "{\"path\": " << jsonString(drawing.path) << ", ";
    // A drawing that failed keeps its place in the list, with an error in place of its figures.
    if (drawing.error.empty()) {
      writeRepetitions(out, drawing.figures);
    } else {
      out << "\"error\": " << jsonString(drawing.error);
    }
    out << "}";
  }
  out << "], \"total\": {";
  writeRepetitions(out, result.total);
  out << "}}\n";
}

// The analysis of the drawings: the table (or JSON) on standard output, and the CSV file when
// one is asked for. The CSV is written even when drawings failed: they are listed in it.
int runAnalysis(const CountArguments& args, ConsoleStreams streams, ConsoleStreams uiStreams,
                const Options& options, const CodePageChoice& codePages) {
  // AlwaysNo makes askYesNo return at once, so the run never waits for a reply.
  ConsoleInterface ui(uiStreams, AnswerMode::AlwaysNo);
  CountSettings settings{AfterFailure::GoOn, uiStreams.outIsTerminal};
  AnalysisResult result = analyseSelection("", entriesFor(args.drawings), options, codePages,
                                           digitGroupingSeparator(), ui, settings);
  // The JSON is written before the CSV is tried, so a CSV that cannot be saved does not cost the
  // figures on standard output.
  if (args.json) writeAnalysisJson(streams.out, result);
  if (!args.csvFile.empty()) {
    try {
      saveAnalysisCsv(args.csvFile, result);
    } catch (const std::exception& e) {
      streams.err << e.what() << "\n";
      // This status replaces the one from the outcome, even when each drawing was analysed.
      return kExitFailed;
    }
  }
  return exitStatusFor(result.outcome);
}

}  // namespace

// The result is never empty: where the platform names no separator for the locale, a comma is
// used.
std::string digitGroupingSeparator(const char* localeName) {
  std::string separator = platform::thousandsSeparator(localeName);
  return separator.empty() ? "," : separator;
}

std::function<int(ConsoleStreams)> addCountCommand(CLI::App& app) {
  // The options refer to fields of this object until parsing, and the returned function reads them
  // later. Shared ownership keeps it alive after this function returns.
  auto args = std::make_shared<CountArguments>();
  CLI::App* cmd =
      app.add_subcommand("count", "Count the translatable words of each drawing and in total");
  // The name after "!" is the negated form: both flags set the same field, --count-numbers to
  // false.
  cmd->add_flag("--ignore-numbers,!--count-numbers", args->ignoreNumbers,
                "Leave out words that hold a digit (default on)");
  cmd->add_flag("--mtext,!--no-mtext", args->mtext, "Count MTEXT (default on)");
  cmd->add_flag("--dtext,!--no-dtext", args->dtext,
                "Count TEXT, table cells and fields (default on)");
  cmd->add_flag("--leader,!--no-leader", args->leader, "Count multileaders (default on)");
  cmd->add_flag("--other,!--no-other", args->other,
                "Count the texts of every other object (default off)");
  cmd->add_flag("--json", args->json,
                "Print one JSON object with each drawing's count, each failure and the total "
                "instead of the log (with --analysis: each drawing's figures or error, and the "
                "total)");
  cmd->add_flag("--analysis", args->analysis,
                "Analyse for a quote: segments, words and characters of each drawing and in "
                "total, split into new texts and texts repeated within a drawing or from an "
                "earlier one");
  // --csv without --analysis is refused while parsing. The lookup by name needs --analysis to have
  // been added already.
  cmd->add_option("--csv", args->csvFile,
                  "With --analysis: also write the figures to this CSV file")
      ->needs(cmd->get_option("--analysis"));
  addCodePageOption(*cmd, args->common);
  addJobsOption(*cmd, args->common);
  // A file that is missing is reported in its turn, like any other that fails.
  cmd->add_option("DRAWING", args->drawings, "ASCII DXF drawings")->required();
  return [args](ConsoleStreams streams) {
    // Comes first because a wrong code page name throws here, before any drawing is opened or
    // output written.
    CodePageChoice codePages = codePageChoice(args->common);
    Options options;
    options.ignoreWordsWithDigits = args->ignoreNumbers;
    options.mtext = args->mtext;
    options.dtext = args->dtext;
    options.leader = args->leader;
    options.otherObjects = args->other;
    // With --json the log has no reader; messages still go to standard error.
    std::ostream discard(nullptr);
    // A stream without a buffer drops what is written to it. The streams are held by reference, so
    // discard has to outlive the interface that uses it. Under --json the output also counts as no
    // terminal, so the bar does not try to restore a log line there.
    ConsoleStreams uiStreams{args->json ? discard : streams.out, streams.err, streams.in,
                             streams.interactive, !args->json && streams.outIsTerminal};
    if (args->analysis) return runAnalysis(*args, streams, uiStreams, options, codePages);
    ConsoleInterface ui(uiStreams, AnswerMode::AlwaysNo);
    CountSettings settings{AfterFailure::GoOn, uiStreams.outIsTerminal, args->common.jobs};
    CountResult result = countSelection("", entriesFor(args->drawings), options, codePages,
                                        digitGroupingSeparator(), ui, settings);
    // Written to streams.out, since the stream inside uiStreams discards everything under --json.
    if (args->json) writeJson(streams.out, result);
    return exitStatusFor(result.outcome);
  };
}

}  // namespace lexdraft
