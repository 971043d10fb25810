// Streaming line readers. A line ends at CR LF or at a lone LF; a file that ends with a line end
// gives no extra empty line. Lines are views into the reader's buffer, valid until the next read.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundations/io_threads.h"
#include "foundations/large_buffer.h"

namespace lexdraft {

// A thread that reads the next piece of a file while the reader works on the one before.
struct ReadAheadThread;

// Reads a file's lines as bytes: the ANSI stream of drawings and intermediate drawings.
class AnsiLineReader {
 public:
  enum class IfMissing { Fail, ReadAsEmpty };
  // Throws lexdraft::Error naming the file and the cause when it cannot be opened.
  // With IoThreads::None the file is read on the calling thread only.
  explicit AnsiLineReader(std::string path, IfMissing ifMissing = IfMissing::Fail,
                          IoThreads threads = IoThreads::Allowed);
  ~AnsiLineReader();
  AnsiLineReader(const AnsiLineReader&) = delete;
  AnsiLineReader& operator=(const AnsiLineReader&) = delete;

  // The next line without its line end; false at the end of the file.
  bool next(std::string_view& line) {
    // Line ends are found 64 bytes at a time and handed out one by one: most lines are short.
    while (lineEnds_ == 0) {
      if (scannedTo_ >= end_) return nextAfterFill(line);
      scanBlock(scannedTo_);
    }
    std::size_t at = blockStart_ + std::countr_zero(lineEnds_);
    lineEnds_ &= lineEnds_ - 1;
    takeLine(line, at - begin_, at - begin_ + 1);
    return true;
  }
  // The whole lines read and not yet handed out, each with its line end, as one view valid until
  // the next call; empty when none is buffered (next reads on). For callers that take many short
  // lines at once.
  std::string_view bufferedLines() {
    // The buffered bytes change only when the buffer is filled: their last line feed is looked
    // for once a fill.
    if (!linesEndKnown_) {
      std::size_t end = end_;
      while (end > 0 && buffer_.data()[end - 1] != '\n') --end;
      linesEnd_ = end;
      linesEndKnown_ = true;
    }
    if (linesEnd_ <= begin_) return {};
    return std::string_view(buffer_.data() + begin_, linesEnd_ - begin_);
  }
  // Moves past the first `bytes` of bufferedLines(), which hold `lines` whole lines.
  void skipLines(std::size_t bytes, std::uint64_t lines) {
    begin_ += bytes;
    lineNumber_ += lines;
    lineEnds_ = 0;
    scannedTo_ = begin_;
  }
  // The 1-based number of the line last returned.
  std::uint64_t lineNumber() const { return lineNumber_; }
  std::uint64_t bytesConsumed() const { return bufferOffset_ + begin_; }
  std::uint64_t fileSize() const { return fileSize_; }
  const std::string& path() const { return path_; }
  // The first bytes of the file (up to n), without moving the reading position.
  std::string_view peek(std::size_t n);

 private:
  // Bytes the buffer keeps beyond its data, so that a block is read whole at the end.
  static constexpr std::size_t kSlack = 64;

  // Bit i set: byte i of the 64 at p is a line feed.
  static std::uint64_t lineFeeds(const char* p) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    std::uint64_t bits = 0;
    for (int i = 0; i < 4; ++i) {
      __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      bits |= static_cast<std::uint64_t>(
                  static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf))))
              << (16 * i);
    }
    return bits;
#else
    std::uint64_t bits = 0;
    for (int i = 0; i < 64; ++i) bits |= static_cast<std::uint64_t>(p[i] == '\n') << i;
    return bits;
#endif
  }
  // Records the line ends of the block at from (up to end_).
  void scanBlock(std::size_t from) {
    std::uint64_t bits = lineFeeds(buffer_.data() + from);
    std::size_t available = end_ - from;
    if (available < 64) bits &= (std::uint64_t{1} << available) - 1;
    blockStart_ = from;
    lineEnds_ = bits;
    scannedTo_ = from + (available < 64 ? available : 64);
  }

  // Room kept before a piece read ahead, where the unfinished line before it is moved.
  static constexpr std::size_t kHeadroom = 64 << 10;

  bool fill();
  bool fillFromFile();
  bool fillFromReadAhead();
  void startReadAhead();
  std::size_t awaitReadAhead();
  // Moves the unread bytes to the start and makes room for at least room bytes after them.
  void compactAndMakeRoom(std::size_t room);
  bool nextAfterFill(std::string_view& line);
  // The line of length bytes at begin_, followed by a line end (skip bytes in all).
  void takeLine(std::string_view& line, std::size_t length, std::size_t skip) {
    const char* start = buffer_.data() + begin_;
    if (length > 0 && start[length - 1] == '\r') --length;
    line = std::string_view(start, length);
    begin_ += skip;
    ++lineNumber_;
  }

  std::string path_;
  std::FILE* file_ = nullptr;
  LargeBuffer buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  // Line ends not yet handed out: bit i stands for blockStart_ + i. From begin_ to scannedTo_
  // there are no others.
  std::size_t blockStart_ = 0;
  std::uint64_t lineEnds_ = 0;
  std::size_t scannedTo_ = 0;
  bool eof_ = false;
  std::uint64_t lineNumber_ = 0;
  std::uint64_t bufferOffset_ = 0;  // where in the file the buffer starts
  int piecesRead_ = 0;
  IoThreads threads_ = IoThreads::Allowed;
  LargeBuffer ahead_;  // filled by the read-ahead thread
  std::unique_ptr<ReadAheadThread> readAhead_;
  std::uint64_t fileSize_ = 0;
  // Where the buffer's whole lines end, once looked for since the last fill.
  bool linesEndKnown_ = false;
  std::size_t linesEnd_ = 0;
};

// How a Unicode text file is encoded; found from its first bytes (see detectTextEncoding).
enum class TextEncoding { Utf16LE, Utf16BE, Utf8 };

// Reads a file's lines as UTF-16 text: the translation file pair. The encoding is taken from the
// byte-order mark (UTF-16LE, UTF-16BE, UTF-8); a file without one is UTF-8 when it holds no zero
// byte and is valid UTF-8, UTF-16LE otherwise. The byte-order mark is not part of the first line.
class UnicodeLineReader {
 public:
  enum class IfMissing { Fail, ReadAsEmpty };
  // With IoThreads::None the file is read on the calling thread only.
  explicit UnicodeLineReader(std::string path, IfMissing ifMissing = IfMissing::Fail,
                             IoThreads threads = IoThreads::Allowed);
  ~UnicodeLineReader();
  UnicodeLineReader(const UnicodeLineReader&) = delete;
  UnicodeLineReader& operator=(const UnicodeLineReader&) = delete;

  bool next(std::u16string_view& line);
  // UTF-16 files: the whole lines read and not yet handed out, each with its line end (CR LF or
  // a lone LF), as one view valid until the next call; empty when none is buffered (next reads
  // on) and always for UTF-8 files. For callers that take many short lines at once.
  std::u16string_view bufferedLines();
  // Moves past the first `units` code units of bufferedLines(), which hold `lines` whole lines.
  void skipLines(std::size_t units, std::uint64_t lines);
  bool atEnd();
  std::uint64_t lineNumber() const { return lineNumber_; }
  // Where in the file the line last returned starts, in bytes.
  std::uint64_t lineOffset() const { return lineOffset_; }
  // Goes on reading at a line start that lineOffset gave; the line there counts as line
  // lineNumber + 1.
  void seek(std::uint64_t offset, std::uint64_t lineNumber);
  TextEncoding encoding() const { return encoding_; }
  const std::string& path() const { return path_; }

 private:
  // Room kept before a UTF-16 piece read ahead, where the unfinished line before it is moved.
  static constexpr std::size_t kHeadroomUnits = 32 << 10;

  bool fill();
  bool fillUtf16();
  bool fillUtf16FromFile();
  // Moves the unread units to the start and makes room for at least room units after them.
  void compactUnitsAndMakeRoom(std::size_t room);
  bool fillUtf16FromReadAhead();
  void startUtf16ReadAhead();
  bool nextUtf8(std::u16string_view& line);

  std::string path_;
  std::FILE* file_ = nullptr;
  TextEncoding encoding_ = TextEncoding::Utf16LE;
  std::vector<char> raw_;      // UTF-8: what a read brings
  std::size_t readSize_ = 0;  // bytes the next read asks for
  std::string pending_;       // UTF-16: the odd byte of a unit cut by a read, for the next one
  // UTF-16: the units read and not yet handed out; read into without being cleared first.
  std::unique_ptr<char16_t[]> units_;
  std::size_t unitCount_ = 0;
  std::size_t unitCapacity_ = 0;
  std::size_t wholeLinesEnd_ = 0;  // in units_, just after its last line feed
  // UTF-16 read ahead: once two whole pieces have come in order, the next is read into ahead_
  // (after its headroom, behind the odd byte carried) while the caller works on units_.
  IoThreads threads_ = IoThreads::Allowed;
  int piecesInOrder_ = 0;
  std::unique_ptr<char16_t[]> ahead_;
  std::size_t aheadCapacity_ = 0;
  std::size_t carriedAhead_ = 0;
  bool aheadUnderWay_ = false;
  std::unique_ptr<ReadAheadThread> readAhead_;
  std::u16string text_;            // UTF-8: the line handed out last, decoded from bytes_
  // UTF-8: the bytes read and not yet handed out (lines are cut as bytes, so that each one's
  // place in the file is known).
  std::string bytes_;
  std::size_t begin_ = 0;           // in units_ (UTF-16) or bytes_ (UTF-8)
  std::uint64_t bufferOffset_ = 0;  // where units_ (UTF-16) or bytes_ (UTF-8) starts in the file
  std::uint64_t lineOffset_ = 0;
  bool eof_ = false;
  std::uint64_t lineNumber_ = 0;
};

}  // namespace lexdraft
