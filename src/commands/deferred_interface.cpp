/*
 * Records calls to the user interface as closures and replays them on a real one when showOn is
 * called. Log text and dots gather in pendingLog_ and pendingDots_, and the other kept calls go
 * through keep, which moves what is pending into steps_ first. Questions are the exception: they
 * are answered at once.
 */
#include "deferred_interface.h"

#include <utility>

namespace lexdraft {

// At most one of the two is filled at any time, because appendLog and appendProgressDot each flush
// the other kind first; the order of the two blocks therefore cannot swap text and dots.
void DeferredInterface::keepPending() {
  if (!pendingLog_.empty()) {
    steps_.push_back([text = std::move(pendingLog_)](UserInterface& ui) { ui.appendLog(text); });
    // A moved-from string has unspecified contents, so it is emptied explicitly before new text is
    // added.
    pendingLog_.clear();
  }
  if (pendingDots_ > 0) {
    steps_.push_back([n = pendingDots_](UserInterface& ui) {
      for (std::size_t i = 0; i < n; ++i) ui.appendProgressDot();
    });
    pendingDots_ = 0;
  }
}

void DeferredInterface::keep(std::function<void(UserInterface&)> step) {
  keepPending();
  steps_.push_back(std::move(step));
}

void DeferredInterface::showOn(UserInterface& ui) {
  // Text or dots that came last are still outside steps_ and would be missed by the loop.
  keepPending();
  for (const auto& step : steps_) step(ui);
  steps_.clear();
}

void DeferredInterface::replaceLog(std::string_view text) {
  // The text is copied, since the characters behind the view may be gone when the step runs.
  keep([t = std::string(text)](UserInterface& ui) { ui.replaceLog(t); });
}

void DeferredInterface::appendLog(std::string_view text) {
  // Text "a", text "b", two dots, text "c" become one step for "ab", one for both dots, and a
  // pending "c".
  if (pendingDots_ > 0) keepPending();
  pendingLog_ += text;
}

void DeferredInterface::appendProgressDot() {
  if (!pendingLog_.empty()) keepPending();
  ++pendingDots_;
}

void DeferredInterface::showStatusWindow() {
  keep([](UserInterface& ui) { ui.showStatusWindow(); });
}

void DeferredInterface::hideStatusWindow() {
  keep([](UserInterface& ui) { ui.hideStatusWindow(); });
}

void DeferredInterface::setCloseButtonVisible(bool visible) {
  keep([visible](UserInterface& ui) { ui.setCloseButtonVisible(visible); });
}

Answer DeferredInterface::askYesNo(const Message& question, Answer defaultAnswer) {
  if (asker_ == nullptr) return defaultAnswer;
  // The entry's lines so far stay kept: the log comes out in list order, after the questions.
  return asker_->askYesNo(question, defaultAnswer);
}

void DeferredInterface::showMessage(const Message& message) {
  keep([message](UserInterface& ui) { ui.showMessage(message); });
}

void DeferredInterface::warn(std::string_view text) {
  keep([t = std::string(text)](UserInterface& ui) { ui.warn(t); });
}

void DeferredInterface::reportFailure(std::string_view failureMessage, std::string_view cause) {
  keep([m = std::string(failureMessage), c = std::string(cause)](UserInterface& ui) {
    ui.reportFailure(m, c);
  });
}

void DeferredInterface::reportTextFileProblems(const std::string& textFile,
                                               const TextFileReport& report) {
  keep([textFile, report](UserInterface& ui) { ui.reportTextFileProblems(textFile, report); });
}

void DeferredInterface::refreshDrawingList() {
  keep([](UserInterface& ui) { ui.refreshDrawingList(); });
}

void DeferredInterface::refreshTextFileList() {
  keep([](UserInterface& ui) { ui.refreshTextFileList(); });
}

}  // namespace lexdraft
