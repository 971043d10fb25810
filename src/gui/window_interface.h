// The desktop program's side of the commands' user interface: the status window, message boxes
// through the window's message service, and the refresh of the file lists.
#pragma once

#include "commands/user_interface.h"

namespace lexdraft::gui {

class MainWindow;

class WindowInterface : public UserInterface {
 public:
  explicit WindowInterface(MainWindow& main) : main_(main) {}

  void replaceLog(std::string_view text) override;
  void appendLog(std::string_view text) override;
  void showStatusWindow() override;
  void hideStatusWindow() override;
  void repaintStatusWindow() override;
  void setCloseButtonVisible(bool visible) override;
  Answer askYesNo(const Message& question, Answer defaultAnswer) override;
  void showMessage(const Message& message) override;
  // A failure is an error: its box carries the error icon.
  void reportFailure(std::string_view failureMessage, std::string_view cause) override;
  // One message for the pair, whatever its text file lacks, holds twice or had on several lines.
  void reportTextFileProblems(const std::string& textFile, const TextFileReport& report) override;
  void refreshDrawingList() override;
  void refreshTextFileList() override;

 private:
  MainWindow& main_;
};

}  // namespace lexdraft::gui
