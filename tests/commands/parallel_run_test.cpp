// Runs with several jobs: the log in list order with each entry's lines together, questions
// before any work, a failure stopping no other entry, and the same files and log as one job.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "commands/count_command.h"
#include "commands/extract_command.h"
#include "commands/rebuild_command.h"
#include "commands/selection.h"
#include "foundations/error.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

namespace fs = std::filesystem;
using testing::corpusFile;
using testing::readFile;
using testing::RecordingInterface;
using testing::TempDir;

// The first string opens the log of each run below, and the expected logs begin with it.
constexpr SelectionRun kRun{"Heading:\r\n", "Choose one.", "Something failed."};

// What happened, in the order it happened, across threads.
struct Events {
  // Preparation and the jobs' work both call add, so the list is changed only under the mutex. The
  // tests read the list without it, once runOver has returned.
  std::mutex mutex;
  std::vector<std::string> list;
  void add(std::string event) {
    std::lock_guard lock(mutex);
    list.push_back(std::move(event));
  }
};

// The caller owns the Ran and passes it by reference, because the steps write to it while the run
// lasts. The mutex inside Events also makes it impossible to copy.
struct Ran {
  CommandOutcome outcome;
  RecordingInterface ui;
  Events events;
};

// Each entry logs a line before its question, then its work logs in pieces with dots between;
// the first entries take longest, so that later ones finish first. Names starting with "fail"
// throw in their work, "refuse" in their preparation; entries answered No are skipped.
void runOver(const std::vector<std::string>& names, unsigned jobs, AfterFailure afterFailure,
             Ran& ran) {
  std::vector<FileEntry> entries;
  for (const std::string& name : names) entries.push_back(FileEntry{name, true});
  SelectionSteps steps;
  // Preparation asks the question and hands back the work as a function, so the order of questions
  // and work is left to runSelection. The starts_with checks need the path to begin with the
  // entry's name.
  steps.prepare = [&](std::size_t index, const std::string& path, UserInterface& ui,
                      CommandOutcome&) -> EntryWork {
    ui.appendLog(path + ":\r\n");
    // Thrown before the event and the question, so a refused entry leaves neither an "ask" event
    // nor a question behind.
    if (path.starts_with("refuse")) throw Refusal(path, 0, "is the wrong kind of file");
    ran.events.add("ask " + path);
    // An entry answered No still returns work, so that its "skipped" line and count take the same
    // way as those of the others. It records no "work" event.
    if (ui.askYesNo(Message{"Overwrite " + path + "?", "", Icon::None}, Answer::Yes) == Answer::No)
      return [](UserInterface& ui, CommandOutcome& entry) {
        ui.appendLog("skipped\r\n");
        ++entry.skipped;
      };
    // With six names the first entry waits 60 ms and the last 10 ms, so with several jobs the
    // finishing order differs from the list order.
    const auto delay = std::chrono::milliseconds(10 * (names.size() - index));
    // The path and the delay are copied because the work runs after this preparation has returned.
    // The names and ran outlive it, as they belong to the caller of runOver.
    return [&, path, delay](UserInterface& ui, CommandOutcome& entry) {
      ran.events.add("work " + path);
      // The line is left open during the sleep, so text from another entry reaching the log
      // meanwhile would split it and show up in the comparison.
      ui.appendLog("  first");
      std::this_thread::sleep_for(delay);
      for (int i = 0; i < 3; ++i) ui.appendProgressDot();
      // The failure comes after the dots, so the log of a failed entry ends in the middle of a
      // line, at "  first...".
      if (path.starts_with("fail")) throw Error(path, 3, "cannot be read");
      ui.appendLog(" second\r\n");
      ui.warn("odd " + path);
      // Counts go into the entry's own outcome, and the tests then look for their sum in the
      // outcome of the run.
      ++entry.completed;
      ++entry.cutShort;
    };
  };
  // This step and the next write straight to the run's interface rather than to one handed in, so
  // they land in the right place only if runSelection calls them in list order.
  steps.afterFailure = [&](const std::string&) { ran.ui.appendLog("not done\r\n"); };
  steps.afterEntries = [&] { ran.ui.appendLog("end\r\n"); };
  runSelection(kRun, "", entries, steps, ran.ui, ran.outcome, afterFailure, jobs);
}

// The six names cover work that completes, work that throws, an entry answered No and a refusal in
// preparation. The one-job run is the standard for the others.
TEST(ParallelRun, ShowsTheSameAsOneJobInListOrder) {
  const std::vector<std::string> names = {"a", "fail-b", "c", "refuse-d", "e", "f"};
  Ran one;
  // Answers are used up in the order of the questions: a, fail-b, c. The expected count of three
  // completed entries needs e and f to go ahead as well.
  one.ui.answers = {Answer::Yes, Answer::Yes, Answer::No};  // c is skipped
  runOver(names, 1, AfterFailure::GoOn, one);
  EXPECT_TRUE(one.ui.log.starts_with("Heading:\r\na:\r\n  first... second\r\nWarning: odd a\r\n"))
      << one.ui.log;
  // Two and three jobs are fewer than the six entries, eight are more.
  for (unsigned jobs : {2u, 3u, 8u}) {
    Ran many;
    many.ui.answers = one.ui.answers;
    runOver(names, jobs, AfterFailure::GoOn, many);
    EXPECT_EQ(many.ui.log, one.ui.log) << jobs;
    ASSERT_EQ(many.ui.messages.size(), one.ui.messages.size()) << jobs;
    for (std::size_t i = 0; i < one.ui.messages.size(); ++i)
      EXPECT_EQ(many.ui.messages[i].text, one.ui.messages[i].text) << jobs;
    // Six entries give five questions, since refuse-d throws before asking.
    ASSERT_EQ(many.ui.questions.size(), 5u);
    EXPECT_EQ(many.ui.questions[2].text, "Overwrite c?") << jobs;  // as it is
    // These are a, e and f: c was skipped and two entries failed.
    EXPECT_EQ(many.outcome.completed, 3u);
    EXPECT_EQ(many.outcome.cutShort, 3u);
    EXPECT_EQ(many.outcome.skipped, 1u);
    ASSERT_EQ(many.outcome.failures.size(), 2u);
    EXPECT_EQ(many.outcome.failures[0].path, "fail-b");  // in list order
    EXPECT_EQ(many.outcome.failures[1].path, "refuse-d");
    EXPECT_TRUE(many.ui.closeButtonVisible);
    // Every question comes before any work.
    const auto& events = many.events.list;
    const auto firstWork = std::find_if(events.begin(), events.end(),
                                        [](const std::string& e) { return e.starts_with("work"); });
    // The five "ask" events fill places 0 to 4, so the first "work" must stand at 5. Work begun
    // during the questions would give a smaller number.
    EXPECT_EQ(firstWork - events.begin(), 5) << jobs;
  }
}

// The waits are 40, 30, 20 and 10 ms. When the first three entries start together, c is done
// before fail-b throws, yet its text and its count must not appear.
TEST(ParallelRun, StopRunShowsNothingAfterTheFirstFailure) {
  Ran one;
  runOver({"a", "fail-b", "c", "d"}, 1, AfterFailure::StopRun, one);
  Ran many;
  runOver({"a", "fail-b", "c", "d"}, 3, AfterFailure::StopRun, many);
  EXPECT_EQ(many.ui.log, one.ui.log);
  // Neither "not done" nor "end" follows: when the run stops, the closing steps leave no text.
  EXPECT_EQ(many.ui.log, "Heading:\r\na:\r\n  first... second\r\nWarning: odd a\r\nfail-b:\r\n"
                         "  first...");
  EXPECT_EQ(many.outcome.completed, 1u);
  ASSERT_EQ(many.outcome.failures.size(), 1u);
  EXPECT_FALSE(many.ui.statusVisible);
  EXPECT_FALSE(many.ui.closeButtonVisible);
}

// Several real drawings, one of them missing and one no ASCII drawing, copied into a folder.
struct Batch {
  TempDir dir;
  std::vector<FileEntry> entries;
  explicit Batch(const std::vector<std::string>& corpusNames) {
    for (const std::string& name : corpusNames) {
      const fs::path from = corpusFile(name);
      // An entry missing from the corpus is not copied but is still listed below, which gives the
      // commands a file they cannot find. File names must differ across corpus folders, as
      // copy_file fails on an existing target.
      if (fs::exists(from)) fs::copy_file(from, dir.path() / from.filename());
      entries.push_back(FileEntry{from.filename().string(), true});
    }
  }
  std::string folder() const { return dir.path().string(); }
  // Every file the run left in the folder, by name.
  std::map<std::string, std::string> files() const {
    // A directory is listed in no fixed order; the map sorts by name, so two runs can be compared.
    std::map<std::string, std::string> all;
    for (const auto& file : fs::directory_iterator(dir.path()))
      all[file.path().filename().string()] = readFile(file.path().string());
    return all;
  }
};

const std::vector<std::string> kDrawings = {
    "ezdxf/ASCII_R12.dxf",       "ezdxf/dxf_unicode.dxf", "missing/none.dxf",
    "bad/binary_r2000.dxf",      "ezdxf/small_r14.dxf",   "ezdxf/Leica_Disto_S910.dxf",
    "ezdxf/Minimal_DXF_AC1009.dxf"};

struct CommandRun {
  std::string log;
  std::vector<std::string> messages;
  std::size_t completed = 0;
  std::size_t failures = 0;
  std::map<std::string, std::string> files;
};

// The text with the batch's folder, which differs between runs, taken out.
std::string withoutFolder(std::string text, const Batch& batch) {
  const std::string folder = batch.folder();
  // Each search starts again from the beginning. The loop ends because "DIR" cannot contain the
  // folder's path; an empty folder name would match forever.
  for (std::size_t at; (at = text.find(folder)) != std::string::npos;)
    text.replace(at, folder.size(), "DIR");
  return text;
}

CommandRun recorded(const RecordingInterface& ui, const CommandOutcome& outcome,
                    const Batch& batch) {
  CommandRun run{withoutFolder(ui.log, batch), {}, outcome.completed, outcome.failures.size(),
                 batch.files()};
  for (const Message& message : ui.messages)
    run.messages.push_back(withoutFolder(message.text, batch));
  return run;
}

// Extraction, re-construction of what it wrote and the count, in one folder with the jobs given.
std::vector<CommandRun> runAll(unsigned jobs) {
  // An empty result means there is no corpus, which the test checks before it calls this.
  if (!testing::corpusAvailable()) return {};
  Batch batch(kDrawings);
  std::vector<CommandRun> runs;
  {
    RecordingInterface ui;
    ExtractSettings settings{"", AfterFailure::GoOn, jobs};
    CommandOutcome outcome =
        extractSelection(batch.folder(), batch.entries, {}, CodePage::windows1252(), ui, settings);
    runs.push_back(recorded(ui, outcome, batch));
  }
  {
    std::vector<FileEntry> textFiles;
    // ASCII_R12.dxf becomes ASCII_R12-trans1.txt, the name extraction gave its text file. The two
    // drawings that could not be extracted have none, so their entries fail here too.
    for (const FileEntry& entry : batch.entries)
      textFiles.push_back(
          FileEntry{fs::path(entry.name).stem().string() + "-trans1.txt", true});
    RecordingInterface ui;
    RebuildSettings settings;
    settings.afterFailure = AfterFailure::GoOn;
    settings.jobs = jobs;
    CommandOutcome outcome = reconstructSelection(batch.folder(), textFiles, {},
                                                  CodePage::windows1252(), ui, settings);
    runs.push_back(recorded(ui, outcome, batch));
  }
  {
    RecordingInterface ui;
    CountSettings settings{AfterFailure::GoOn, true, jobs};
    CountResult result = countSelection(batch.folder(), batch.entries, {},
                                        CodePage::windows1252(), ",", ui, settings);
    runs.push_back(recorded(ui, result.outcome, batch));
    // The word counts are added to the log, so that comparing logs also compares the counts and
    // the order of the drawings.
    for (const DrawingCount& drawing : result.drawings)
      runs.back().log += withoutFolder(drawing.path, batch) + " " + std::to_string(drawing.words);
  }
  return runs;
}

TEST(ParallelRun, CommandsWriteAndLogTheSameAsWithOneJob) {
  if (!testing::corpusAvailable()) GTEST_SKIP() << "no corpus";
  const std::vector<CommandRun> one = runAll(1);
  const std::vector<CommandRun> many = runAll(3);
  ASSERT_EQ(one.size(), 3u);
  ASSERT_EQ(many.size(), 3u);
  const char* commands[] = {"extract", "rebuild", "count"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(one[i].log, many[i].log) << commands[i];
    EXPECT_EQ(one[i].messages, many[i].messages) << commands[i];
    EXPECT_EQ(one[i].completed, many[i].completed) << commands[i];
    // Comparing the two runs alone would miss a failure common to both, so the number is fixed:
    // the missing and the binary drawing for extract and count, their absent text files for
    // rebuild.
    EXPECT_EQ(one[i].failures, 2u) << commands[i];
    EXPECT_EQ(many[i].failures, 2u) << commands[i];
    EXPECT_EQ(one[i].files, many[i].files) << commands[i];
  }
  EXPECT_EQ(one[0].completed, 5u);
}

}  // namespace
}  // namespace lexdraft
