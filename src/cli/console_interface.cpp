/*
 * Shows a command's log, questions and progress on a console. The log goes to the output stream,
 * while the bar, questions and messages go to the error stream. Both may share one screen line, so
 * the bar is erased before anything else is written, and partialLine_ keeps the log's unfinished
 * line to restore it. Log flushing is held back for text without a line break.
 */
#include "cli/console_interface.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace lexdraft {
namespace {

// Drawings smaller than this are done before a bar would mean anything.
constexpr std::uint64_t kBarThreshold = 8u << 20;

// Text with CR LF line ends as the platform writes it (LF).
std::string withPlatformLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly before an LF is dropped: "a\r\nb" becomes "a\nb", while a lone CR stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

ConsoleInterface::ConsoleInterface(ConsoleStreams streams, AnswerMode answers)
    : streams_(streams), answers_(answers) {}

void ConsoleInterface::eraseBar() {
  if (!barShown_) return;
  // CR returns to the first column and the escape sequence clears to the end of the line.
  streams_.err << "\r\033[K" << std::flush;
  // On a shared screen the bar overwrote the log's unfinished line; a redirected log lost nothing.
  if (streams_.outIsTerminal) streams_.out << partialLine_;
  barShown_ = false;
}

void ConsoleInterface::writeLog(std::string_view text) {
  // This must precede the new text, because it may print partialLine_ again, which has to hold
  // only what was written before.
  eraseBar();
  std::string plain = withPlatformLineEnds(text);
  streams_.out << plain;
  std::size_t lastBreak = plain.rfind('\n');
  if (lastBreak == std::string::npos) {
    partialLine_ += plain;
    flushSoon();
  } else {
    // After "ab\ncd" the unfinished line is "cd"; a following "." makes it "cd.".
    partialLine_ = plain.substr(lastBreak + 1);
    streams_.out.flush();
    lastFlush_ = std::chrono::steady_clock::now();
  }
}

// Progress dots come by the hundred thousand; a write for each would cost more than the count.
void ConsoleInterface::flushSoon() {
  if (++unflushedWrites_ % 16 != 0) return;  // even the clock costs, at this rate
  auto now = std::chrono::steady_clock::now();
  if (now - lastFlush_ < std::chrono::milliseconds(100)) return;
  streams_.out.flush();
  lastFlush_ = now;
}

void ConsoleInterface::replaceLog(std::string_view text) {
  // Console output cannot be taken back, so replacing the log adds to it.
  writeLog(text);
}
void ConsoleInterface::appendLog(std::string_view text) {
  writeLog(text);
}

void ConsoleInterface::hideStatusWindow() {
  eraseBar();
}

void ConsoleInterface::repaintStatusWindow() {
  flushSoon();
}

Answer ConsoleInterface::askYesNo(const Message& question, Answer defaultAnswer) {
  eraseBar();
  streams_.out.flush();
  std::string text = withPlatformLineEnds(question.text);
  // Preset answers are tested before the terminal check, so --yes also works in scripts.
  if (answers_ == AnswerMode::AlwaysYes) return Answer::Yes;
  if (answers_ == AnswerMode::AlwaysNo) return Answer::No;
  if (!streams_.interactive) {
    streams_.err << text
                 << "\nNo terminal to answer on, so the answer is No; use --yes to "
                    "overwrite.\n"
                 << std::flush;
    return Answer::No;
  }
  const char* choices = defaultAnswer == Answer::Yes ? " [Y/n] " : " [y/N] ";
  for (;;) {
    streams_.err << text << choices << std::flush;
    std::string reply;
    // End of input means No whatever the default is; asking again would loop forever.
    if (!std::getline(streams_.in, reply)) return Answer::No;
    std::transform(reply.begin(), reply.end(), reply.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (reply.empty()) return defaultAnswer;
    if (reply == "y" || reply == "yes") return Answer::Yes;
    if (reply == "n" || reply == "no") return Answer::No;
  }
}

void ConsoleInterface::showMessage(const Message& message) {
  eraseBar();
  streams_.out.flush();
  streams_.err << withPlatformLineEnds(message.text) << "\n" << std::flush;
}

void ConsoleInterface::reportProgress(std::uint64_t done, std::uint64_t total) {
  if (!streams_.interactive || total < kBarThreshold) return;
  // A finished run removes the bar. Past this point done is below total, so filled stays under
  // kWidth and the padding is never negative.
  if (done >= total) {
    eraseBar();
    return;
  }
  constexpr int kWidth = 30;
  // Multiplying first keeps the fraction: 10 of 40 MiB gives 300 / 40, so 7 marks, and 25%.
  int filled = static_cast<int>(done * kWidth / total);
  streams_.err << "\r\033[K[" << std::string(filled, '#') << std::string(kWidth - filled, ' ')
               << "] " << done * 100 / total << "%" << std::flush;
  barShown_ = true;
}

}  // namespace lexdraft
