#include "count_cli.h"

#include <langinfo.h>
#include <locale.h>

#include <memory>
#include <ostream>

#include "cli_common.h"
#include "commands/count_command.h"
#include "foundations/utf8.h"

namespace lexdraft {
namespace {

struct CountArguments {
  CommonOptions common;
  bool ignoreNumbers = true;
  bool mtext = true;
  bool dtext = true;
  bool other = false;
  bool json = false;
  std::vector<std::string> drawings;
};

// A JSON string of text; bytes that are not UTF-8 become U+FFFD.
std::string jsonString(std::string_view text) {
  std::string utf8 = isValidUtf8(text) ? std::string(text) : encodeUtf8(decodeUtf8(text));
  std::string out = "\"";
  for (char ch : utf8) {
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(ch) < 0x20) {
          static constexpr char kDigits[] = "0123456789abcdef";
          out += "\\u00";
          out += kDigits[(ch >> 4) & 0xF];
          out += kDigits[ch & 0xF];
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

void writeJson(std::ostream& out, const CountResult& result) {
  out << "{\"drawings\": [";
  for (std::size_t i = 0; i < result.drawings.size(); ++i) {
    out << (i ? ", " : "") << "{\"path\": " << jsonString(result.drawings[i].path)
        << ", \"words\": " << result.drawings[i].words << "}";
  }
  out << "], \"totalWords\": " << result.totalWords << "}\n";
}

}  // namespace

std::string digitGroupingSeparator(const char* localeName) {
  locale_t locale = newlocale(LC_NUMERIC_MASK, localeName, static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return ",";
  std::string separator = nl_langinfo_l(THOUSEP, locale);
  freelocale(locale);
  return separator.empty() ? "," : separator;
}

std::function<int(ConsoleStreams)> addCountCommand(CLI::App& app) {
  auto args = std::make_shared<CountArguments>();
  CLI::App* cmd =
      app.add_subcommand("count", "Count the translatable words of each drawing and in total");
  cmd->add_flag("--ignore-numbers,!--count-numbers", args->ignoreNumbers,
                "Leave out words that hold a digit (default on)");
  cmd->add_flag("--mtext,!--no-mtext", args->mtext, "Count MTEXT (default on)");
  cmd->add_flag("--dtext,!--no-dtext", args->dtext,
                "Count TEXT, table cells and fields (default on)");
  cmd->add_flag("--other,!--no-other", args->other,
                "Count the texts of every other object (default off)");
  cmd->add_flag("--json", args->json,
                "Print one JSON object with each drawing's count and the total instead of the log");
  addCodePageOption(*cmd, args->common);
  cmd->add_option("DRAWING", args->drawings, "ASCII DXF drawings")
      ->required()
      ->check(CLI::ExistingFile);
  return [args](ConsoleStreams streams) {
    CodePage ansi = openCodePage(args->common);
    Options options;
    options.ignoreWordsWithDigits = args->ignoreNumbers;
    options.mtext = args->mtext;
    options.dtext = args->dtext;
    options.otherObjects = args->other;
    // With --json the log has no reader; messages still go to standard error.
    std::ostream discard(nullptr);
    ConsoleStreams uiStreams{args->json ? discard : streams.out, streams.err, streams.in,
                             streams.interactive, !args->json && streams.outIsTerminal};
    ConsoleInterface ui(uiStreams, AnswerMode::AlwaysNo);
    CountResult result =
        countSelection("", entriesFor(args->drawings), options, ansi, digitGroupingSeparator(), ui);
    if (args->json && !result.outcome.failed) writeJson(streams.out, result);
    return exitStatusFor(result.outcome);
  };
}

}  // namespace lexdraft
