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
  // Takes the first `size` bytes of `block`, whole lines, leaving other storage in its place.
  // Throws lexdraft::Error when an earlier block failed.
  void handOver(std::vector<char>& block, std::size_t size);
  // After the last block: waits for the work handed over and writes the rest of the target.
  // Throws lexdraft::Error.
  void finish();

 private:
  void handle(const std::vector<char>& block, std::size_t size);
  void run();
  void stopThread();

  AnsiLineWriter& intermediate_;
  ResplitState state_;
  ResplitTarget target_;
  // Shared with the thread, started with the second block.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<char> handed_;
  std::size_t handedSize_ = 0;
  bool handedWaiting_ = false;
  bool stop_ = false;
  std::exception_ptr failure_;
  bool firstHandled_ = false;
  std::thread thread_;
};

}  // namespace lexdraft
