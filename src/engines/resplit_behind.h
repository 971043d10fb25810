// The re-construction's second half behind its first: the merge hands over its blocks of whole
// lines, and a thread of their own writes them to the intermediate drawing and re-splits them into
// the target drawing while the merge fills the next block. A drawing of a single block is done on
// the caller's thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "foundations/code_page.h"
#include "foundations/line_writer.h"
#include "plain_line_runs.h"
#include "resplit_lines.h"

namespace lexdraft {

class ResplitBehind {
 public:
  ResplitBehind(AnsiLineWriter& intermediate, AnsiLineWriter& target, std::int32_t ver,
                const CodePage& ansi);
  ~ResplitBehind();
  ResplitBehind(const ResplitBehind&) = delete;
  ResplitBehind& operator=(const ResplitBehind&) = delete;

  // Whether lines of bytes 01 to 7F go to the target as they are.
  bool asciiAsIs() const { return target_.asciiAsIs; }
  // Lines of a block that the re-splitting copies unchanged unless it holds a group code when
  // they come (ResplitCopy), from `offset` on.
  struct CopyRun {
    std::size_t offset;
    ResplitCopy copy;
  };
  // Takes the first `size` bytes of `block`, whole lines, and the runs among them in order,
  // leaving other storage in their place (`copies` empty). Throws lexdraft::Error when an earlier
  // block failed.
  void handOver(std::vector<char>& block, std::size_t size, std::vector<CopyRun>& copies);
  // After the last block: waits for the work handed over and writes the rest of the target.
  // Throws lexdraft::Error.
  void finish();

 private:
  // Re-splits the block, then hands it to the intermediate drawing's writer, which leaves other
  // storage in its place.
  void handle(std::vector<char>& block, std::size_t size, const std::vector<CopyRun>& copies);
  void run();
  void stopThread();

  AnsiLineWriter& intermediate_;
  ResplitState state_;
  ResplitTarget target_;
  // Shared with the thread, started with the second block.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<char> handed_;
  std::vector<CopyRun> handedCopies_;
  std::size_t handedSize_ = 0;
  bool handedWaiting_ = false;
  bool stop_ = false;
  std::exception_ptr failure_;
  bool firstHandled_ = false;
  std::thread thread_;
};

}  // namespace lexdraft
