// Gathers drawing lines and hands them to their writer in large blocks: most drawing lines are a
// few characters long, and a write per line would cost more than the lines themselves. A line is
// written in place and stays in one piece until it ends, so it can be looked at as a whole.
#pragma once

#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "foundations/line_writer.h"

namespace lexdraft {

class LineBuffer {
 public:
  // Hands the gathered lines, the first `size` bytes of `data`, to handOver, which may take the
  // storage, leaving other storage of any size in its place.
  using HandOver = std::function<void(std::vector<char>& data, std::size_t size)>;
  explicit LineBuffer(HandOver handOver) : handOver_(std::move(handOver)), data_(kCapacity) {}
  explicit LineBuffer(AnsiLineWriter& writer)
      : LineBuffer([&writer](std::vector<char>& data, std::size_t size) {
          writer.writeBlock(data, size);
        }) {}

  // Where the next n bytes go; advance(n) keeps them.
  char* room(std::size_t n) {
    if (data_.size() - end_ < n) grow(n);
    return data_.data() + end_;
  }
  void advance(std::size_t n) { end_ += n; }
  void append(std::string_view bytes) {
    if (bytes.empty()) return;
    std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
    end_ += bytes.size();
  }
  // Ends the line with CR LF; whole lines only are handed on.
  void endLine() {
    char* p = room(2);
    p[0] = '\r';
    p[1] = '\n';
    end_ += 2;
    if (end_ >= kBlock) flush();
  }
  // Keeps n bytes written at room(n) that end with a line end.
  void advanceLines(std::size_t n) {
    end_ += n;
    if (end_ >= kBlock) flush();
  }
  void writeLine(std::string_view bytes) {
    append(bytes);
    endLine();
  }
  // Appends whole lines with their line ends.
  void appendLines(std::string_view lines) {
    append(lines);
    if (end_ >= kBlock) flush();
  }
  // Offset where the next byte goes, and the bytes since an earlier offset of the same line.
  std::size_t size() const { return end_; }
  std::string_view since(std::size_t start) const { return between(start, end_); }
  std::string_view between(std::size_t start, std::size_t end) const {
    return std::string_view(data_.data() + start, end - start);
  }
  // Called before the gathered lines are handed on, while they can still be looked at.
  void setBeforeFlush(std::function<void()> beforeFlush) { beforeFlush_ = std::move(beforeFlush); }
  // Hands over every ended line; call it before the writer is committed.
  void flush();

 private:
  void grow(std::size_t n);

  // Blocks reach their file's writer whole: larger ones mean fewer writes and wake-ups, but the
  // re-construction holds four of them at a time.
  static constexpr std::size_t kBlock = 512 * 1024;
  // Room for the lines that take a block past kBlock, a run of plain lines included; longer ones
  // grow it.
  static constexpr std::size_t kCapacity = kBlock + 64 * 1024;
  HandOver handOver_;
  std::vector<char> data_;
  std::size_t end_ = 0;
  std::function<void()> beforeFlush_;
};

}  // namespace lexdraft
