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
  void reportProgress(std::uint64_t done, std::uint64_t total) override;

 private:
  void writeLog(std::string_view text);
  void eraseBar();
  void flushSoon();

  ConsoleStreams streams_;
  AnswerMode answers_;
  std::string partialLine_;  // the log's unfinished last line, redrawn after the bar
  bool barShown_ = false;
  std::chrono::steady_clock::time_point lastFlush_{};
  unsigned unflushedWrites_ = 0;
};

}  // namespace lexdraft
