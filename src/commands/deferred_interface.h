// What one entry of a run with several jobs shows the user, kept while it runs on a worker
// thread and shown later in list order, so that each entry's log lines stand together.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "commands/user_interface.h"

namespace lexdraft {

class DeferredInterface final : public UserInterface {
 public:
  // Questions go to asker at once while it is set (the entry is being prepared on the calling
  // thread); without it they get their default answer.
  explicit DeferredInterface(UserInterface* asker) : asker_(asker) {}
  void stopAsking() { asker_ = nullptr; }

  // Shows everything kept, in the order it came, and forgets it.
  void showOn(UserInterface& ui);

  void replaceLog(std::string_view text) override;
  void appendLog(std::string_view text) override;
  void showStatusWindow() override;
  void hideStatusWindow() override;
  // A repaint of kept lines means nothing; the runner repaints while it waits.
  void repaintStatusWindow() override {}
  void setCloseButtonVisible(bool visible) override;
  Answer askYesNo(const Message& question, Answer defaultAnswer) override;
  void showMessage(const Message& message) override;
  void warn(std::string_view text) override;
  void reportFailure(std::string_view failureMessage, std::string_view cause) override;
  void reportTextFileProblems(const std::string& textFile, const TextFileReport& report) override;
  void appendProgressDot() override;
  void refreshDrawingList() override;
  void refreshTextFileList() override;
  // Several drawings at once have no single place in a file to show.
  void reportProgress(std::uint64_t, std::uint64_t) override {}

 private:
  void keep(std::function<void(UserInterface&)> step);
  void keepPending();

  UserInterface* asker_;
  std::vector<std::function<void(UserInterface&)>> steps_;
  // Log text and dots come by the thousand: kept as one string and one count until something
  // else comes between.
  std::string pendingLog_;
  std::size_t pendingDots_ = 0;
};

}  // namespace lexdraft
