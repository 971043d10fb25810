// What a command may do to the user: the status log and its window, questions and messages.
// The command line, the desktop window and the tests each supply their own implementation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexdraft {

// Shown by message boxes without a title of their own.
inline constexpr std::string_view kProgramTitle = "Lexdraft";

enum class Answer { Yes, No };
enum class Icon { None, Exclamation };

// A message box. Lines of text are separated by CR LF; an empty title means the program's title.
struct Message {
  std::string text;
  std::string title;
  Icon icon = Icon::None;
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // The status log; every line a command writes ends with CR LF.
  virtual void replaceLog(std::string_view text) = 0;
  virtual void appendLog(std::string_view text) = 0;
  // The status window: shown without waiting, hidden (its log stays), repainted at once.
  virtual void showStatusWindow() = 0;
  virtual void hideStatusWindow() = 0;
  virtual void repaintStatusWindow() = 0;
  virtual void setCloseButtonVisible(bool visible) = 0;

  // A modal Yes/No question; the default answer is the first button.
  virtual Answer askYesNo(const Message& question, Answer defaultAnswer) = 0;
  // A modal message with an OK button.
  virtual void showMessage(const Message& message) = 0;

  // The identifiers ("##000007##") of one pair that its text file lacked, reported once the pair
  // is done. By default one message each, "Error in file: wrong structure or corrupted identifier
  // ##000007##"; a window may gather them into one message.
  virtual void reportMissingIdentifiers(const std::vector<std::string>& identifiers);

  // The drawings' list (left) and the text files' list (right) are read again.
  virtual void refreshDrawingList() {}
  virtual void refreshTextFileList() {}
  // Progress through the file being handled, in bytes, for front ends that draw a bar.
  virtual void reportProgress(std::uint64_t /*done*/, std::uint64_t /*total*/) {}
};

}  // namespace lexdraft
