#include "commands/selection.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "deferred_interface.h"

#include "foundations/file_system.h"

namespace lexdraft {

std::vector<std::string> selectedNames(const std::vector<FileEntry>& entries) {
  std::vector<std::string> names;
  for (const FileEntry& entry : entries)
    if (entry.selected) names.push_back(entry.name);
  return names;
}

namespace {

void recordFailure(const std::string& path, const std::exception& e, CommandOutcome& outcome) {
  if (!outcome.failed) outcome.failureCause = e.what();
  outcome.failed = true;
  outcome.failures.push_back(FailedEntry{path, e.what()});
}

void reportFailure(const SelectionRun& run, const std::exception& e, UserInterface& ui) {
  if (dynamic_cast<const Refusal*>(&e)) {
    ui.showMessage(Message{e.what(), "", Icon::None});
  } else {
    ui.reportFailure(run.failure, e.what());
  }
}

}  // namespace

unsigned defaultJobs() {
  return std::max(1u, std::thread::hardware_concurrency());
}

IoThreads ioThreadsFor(const std::vector<FileEntry>& entries, unsigned jobs) {
  return jobs <= 1 || selectedNames(entries).size() <= 1 ? IoThreads::Allowed : IoThreads::None;
}

namespace {

void addUp(CommandOutcome& run, const CommandOutcome& entry) {
  run.completed += entry.completed;
  run.skipped += entry.skipped;
  run.missingSegments += entry.missingSegments;
  run.joinedSegments += entry.joinedSegments;
  run.duplicateIdentifiers += entry.duplicateIdentifiers;
  run.keptSources += entry.keptSources;
  run.cutShort += entry.cutShort;
}

// One entry of a run with several jobs, from its preparation to its place in the log.
struct Slot {
  explicit Slot(std::string entryPath, UserInterface& asker)
      : path(std::move(entryPath)), ui(&asker) {}
  std::string path;
  DeferredInterface ui;
  CommandOutcome outcome;
  EntryWork work;
  std::exception_ptr failure;
  bool done = false;  // guarded by the run's mutex
};

// The entries one after the other, each shown as it goes.
void runInTurn(const SelectionRun& run, const std::vector<std::string>& paths,
               const SelectionSteps& steps, UserInterface& ui, CommandOutcome& outcome,
               AfterFailure afterFailure, std::string& path) {
  for (std::size_t index = 0; index < paths.size(); ++index) {
    path = paths[index];
    auto entry = [&] {
      if (!steps.prepare) {
        steps.eachEntry(path);
        return;
      }
      EntryWork work = steps.prepare(index, path, ui, outcome);
      if (work) work(ui, outcome);
    };
    if (afterFailure == AfterFailure::StopRun) {
      entry();
      continue;
    }
    // The entry's log lines end before its message, so the log reads whole.
    try {
      entry();
    } catch (const std::exception& e) {
      recordFailure(path, e, outcome);
      if (steps.afterFailure) steps.afterFailure(path);
      reportFailure(run, e, ui);
    }
  }
}

// Every entry prepared (and asked about) first, then worked on by up to jobs threads and shown
// in list order as soon as it and those before it are done.
void runInParallel(const SelectionRun& run, const std::vector<std::string>& paths,
                   const SelectionSteps& steps, UserInterface& ui, CommandOutcome& outcome,
                   AfterFailure afterFailure, std::string& path, unsigned jobs) {
  std::vector<std::unique_ptr<Slot>> slots;
  for (std::size_t index = 0; index < paths.size(); ++index) {
    Slot& slot = *slots.emplace_back(std::make_unique<Slot>(paths[index], ui));
    try {
      slot.work = steps.prepare(index, slot.path, slot.ui, slot.outcome);
    } catch (const std::exception&) {
      slot.failure = std::current_exception();
    }
    slot.ui.stopAsking();
    slot.done = !slot.work;
    // A run that stops at its first failure asks nothing about the entries after it.
    if (slot.failure && afterFailure == AfterFailure::StopRun) break;
  }

  // Taken from this list only: the calling thread may be showing the other slots meanwhile.
  std::vector<Slot*> toWork;
  for (const std::unique_ptr<Slot>& slot : slots)
    if (slot->work) toWork.push_back(slot.get());
  std::mutex mutex;
  std::condition_variable doneOne;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  auto work = [&] {
    for (;;) {
      const std::size_t index = next++;
      if (index >= toWork.size() || stop) return;
      Slot& slot = *toWork[index];
      try {
        slot.work(slot.ui, slot.outcome);
      } catch (const std::exception&) {
        slot.failure = std::current_exception();
      }
      slot.work = nullptr;  // what it held (readers, buffers) goes now, not with the run
      {
        std::lock_guard lock(mutex);
        slot.done = true;
      }
      doneOne.notify_all();
    }
  };
  std::vector<std::jthread> workers;
  // Joined before anything above goes, also when a failure ends the run.
  struct Joiner {
    std::vector<std::jthread>& threads;
    std::atomic<bool>& stop;
    ~Joiner() {
      stop = true;
      threads.clear();
    }
  } joiner{workers, stop};
  const std::size_t threads = std::min<std::size_t>(jobs, toWork.size());
  for (std::size_t i = 0; i < threads; ++i) workers.emplace_back(work);

  for (std::unique_ptr<Slot>& slot : slots) {
    {
      std::unique_lock lock(mutex);
      // A window keeps painting while it waits.
      while (!doneOne.wait_for(lock, std::chrono::milliseconds(100), [&] { return slot->done; })) {
        lock.unlock();
        ui.repaintStatusWindow();
        lock.lock();
      }
    }
    path = slot->path;
    slot->ui.showOn(ui);
    addUp(outcome, slot->outcome);
    if (!slot->failure) continue;
    if (afterFailure == AfterFailure::StopRun) std::rethrow_exception(slot->failure);
    try {
      std::rethrow_exception(slot->failure);
    } catch (const std::exception& e) {
      recordFailure(path, e, outcome);
      if (steps.afterFailure) steps.afterFailure(path);
      reportFailure(run, e, ui);
    }
  }
}

}  // namespace

void runSelection(const SelectionRun& run, const std::string& folder,
                  const std::vector<FileEntry>& entries, const SelectionSteps& steps,
                  UserInterface& ui, CommandOutcome& outcome, AfterFailure afterFailure,
                  unsigned jobs) {
  ui.setCloseButtonVisible(false);
  std::string path;
  try {
    if (run.statusWindowFirst) ui.showStatusWindow();
    ui.replaceLog(run.heading);
    std::vector<std::string> paths;
    for (const std::string& name : selectedNames(entries)) paths.push_back(joinPath(folder, name));
    if (jobs > 1 && steps.prepare && paths.size() > 1)
      runInParallel(run, paths, steps, ui, outcome, afterFailure, path, jobs);
    else
      runInTurn(run, paths, steps, ui, outcome, afterFailure, path);
    if (steps.afterEntries) steps.afterEntries();
    ui.setCloseButtonVisible(true);
    if (steps.whenDone) steps.whenDone();
    if (paths.empty()) {
      outcome.nothingSelected = true;
      ui.hideStatusWindow();
      ui.showMessage(Message{std::string(run.nothingSelected), "", Icon::None});
    }
  } catch (const std::exception& e) {
    recordFailure(path, e, outcome);
    ui.hideStatusWindow();
    reportFailure(run, e, ui);
  }
}

}  // namespace lexdraft
