// The selection runner the three commands share: the entries of a file list, what a run came to,
// and the run itself (heading, each selected entry, nothing selected, the failure path).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/user_interface.h"
#include "foundations/error.h"
#include "foundations/io_threads.h"

namespace lexdraft {

// One entry of a file list: a file name without folder (or a path as given, with an empty
// folder), and whether it is selected.
struct FileEntry {
  std::string name;
  bool selected = false;
};

// The selected entries of a list, in list order.
std::vector<std::string> selectedNames(const std::vector<FileEntry>& entries);

// An entry that failed, with the cause (file, line, cause).
struct FailedEntry {
  std::string path;
  std::string cause;
};

// What a run of a command came to, for exit statuses and tests.
struct CommandOutcome {
  bool failed = false;                   // an entry failed (the failure path ran)
  std::string failureCause;              // the first failure's cause
  std::vector<FailedEntry> failures;     // every entry that failed, in list order
  std::size_t completed = 0;             // files handled to the end
  std::size_t skipped = 0;               // files not handled because the user answered No
  std::size_t missingSegments = 0;       // identifiers not found (re-construction)
  std::size_t joinedSegments = 0;        // segment texts of several lines, joined (re-construction)
  std::size_t duplicateIdentifiers = 0;  // identifiers standing twice in a text file
  std::size_t keptSources = 0;  // XLIFF units untranslated or with wrong codes (re-construction)
  std::size_t cutShort = 0;              // drawings or skeletons that end before their EOF line
  bool nothingSelected = false;
};

// A file a command will not take, with a message that says why and what to give instead. It takes
// the failure path, but its message is shown as it is, without the run's failure message.
class Refusal : public Error {
 public:
  using Error::Error;
};

// What the run does after an entry fails: stop there (the desktop program, whose failure message
// closes the run), or report it and go on with the next entry (the command line).
enum class AfterFailure { StopRun, GoOn };

// What sets one command's run apart.
struct SelectionRun {
  std::string_view heading;          // replaces the log first
  std::string_view nothingSelected;  // the message when no entry is selected
  std::string_view failure;          // the message, above the cause, when an entry fails
  bool statusWindowFirst = false;    // the status window shows before the heading
};

// The rest of one entry's work once its questions are answered. With several jobs it runs on a
// worker thread: ui keeps what it shows for later, and outcome is the entry's own, added to the
// run's in list order.
using EntryWork = std::function<void(UserInterface& ui, CommandOutcome& outcome)>;

// The steps of one command, called by runSelection.
struct SelectionSteps {
  // One selected entry, whole: its path is the folder joined with its name. Such a run takes
  // one entry after the other, whatever the jobs.
  std::function<void(const std::string& path)> eachEntry;
  // Or the same in two parts: on the calling thread, in list order (with several jobs before any
  // entry's work), the entry's first log lines and its questions; it returns the rest of the work
  // (none when there is nothing left to do). index: the entry's place among the selected ones.
  std::function<EntryWork(std::size_t index, const std::string& path, UserInterface& ui,
                          CommandOutcome& outcome)>
      prepare;
  // When an entry failed and the run goes on: ends the entry's part of the log.
  std::function<void(const std::string& path)> afterFailure;
  // After the last entry, while the close button is still hidden.
  std::function<void()> afterEntries;
  // Once the close button is back.
  std::function<void()> whenDone;
};

// The jobs a run takes by default: one for each core.
unsigned defaultJobs();

// Whether an entry's files may read ahead and write behind on threads of their own: only when the
// entries are handled one at a time.
IoThreads ioThreadsFor(const std::vector<FileEntry>& entries, unsigned jobs);

// Runs a command over the selected entries of folder, in list order. With an empty folder each
// name is a path used as given. The close button is hidden while the entries are handled. With
// nothing selected the status window goes away and the run's message asks for a file. An
// exception from an entry is a failure: it is reported through the user interface (reportFailure,
// or the Refusal's own message) and, with StopRun, ends the run with the status window gone;
// with GoOn the next entry follows.
//
// With more than one job (and prepare), every entry is prepared first, so that all questions are
// asked before work starts; then up to jobs entries are worked on at once, and each entry's log
// lines and messages are shown together, in list order, once it is done. With StopRun no entry
// starts after a failure is shown, and entries done after it are not shown.
void runSelection(const SelectionRun& run, const std::string& folder,
                  const std::vector<FileEntry>& entries, const SelectionSteps& steps,
                  UserInterface& ui, CommandOutcome& outcome,
                  AfterFailure afterFailure = AfterFailure::StopRun, unsigned jobs = 1);

}  // namespace lexdraft
