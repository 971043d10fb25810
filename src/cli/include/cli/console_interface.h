// The command line's side of the user interface: the status log on standard output as the
// command writes it, messages and questions on standard error, a progress bar on a terminal.
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>

#include "commands/user_interface.h"

namespace lexdraft {

// How the overwrite question is answered.
enum class AnswerMode { Ask, AlwaysYes, AlwaysNo };

struct ConsoleStreams {
  std::ostream& out;
  std::ostream& err;
  std::istream& in;
  bool interactive = false;    // questions can be asked and a progress bar drawn
  bool outIsTerminal = false;  // the log shares the screen with the bar
};

class ConsoleInterface : public UserInterface {
 public:
  ConsoleInterface(ConsoleStreams streams, AnswerMode answers);

  void replaceLog(std::string_view text) override;
  void appendLog(std::string_view text) override;
  void showStatusWindow() override {}
  void hideStatusWindow() override;
  void repaintStatusWindow() override;
  void setCloseButtonVisible(bool) override {}
  Answer askYesNo(const Message& question, Answer defaultAnswer) override;
  void showMessage(const Message& message) override;
  // On standard error, so that the log and count --json stay as they are.
  void warn(std::string_view text) override;
  // The cause alone: the command line has no use for the desktop's guess at one.
  void reportFailure(std::string_view failureMessage, std::string_view cause) override;
  // On a terminal the dots only show that work goes on: a few stand after the line's text and go
  // before it goes on, so the lines keep their columns. A redirected log keeps every dot.
  void appendProgressDot() override;
  void reportProgress(std::uint64_t done, std::uint64_t total) override;

 private:
  void writeLog(std::string_view text);
  void eraseBar();
  void eraseDots();
  void flushSoon();

  ConsoleStreams streams_;
  AnswerMode answers_;
  std::string partialLine_;  // the log's unfinished last line, redrawn after the bar
  bool barShown_ = false;
  int dotsShown_ = 0;  // progress dots standing on a terminal's line
  std::chrono::steady_clock::time_point lastFlush_{};
  unsigned unflushedWrites_ = 0;
};

}  // namespace lexdraft
