#include "foundations/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "foundations/error.h"
#include "foundations/platform.h"
#include "foundations/utf8.h"
#include "foundations/utf16_search.h"

namespace lexdraft {
namespace {

// Read a piece at a time: a rebuild holds two such readers, with their text decoded beside them.
constexpr std::size_t kChunk = 512 << 10;
constexpr std::size_t kReadAfterSeek = 4 << 10;
// Twice over with the read-ahead: small enough that a command's streams stay in a few MB.
constexpr std::size_t kAnsiBuffer = 1 << 20;

std::FILE* openForReading(const std::string& path, bool readMissingAsEmpty, std::uint64_t* size) {
  std::FILE* f = platform::openFile(path, "rb");
  if (!f) {
    int err = errno;
    if (err == ENOENT && readMissingAsEmpty) {
      if (size) *size = 0;
      return nullptr;
    }
    throw Error(path, 0, "cannot open the file: " + systemCause(err));
  }
  platform::OpenFileFacts facts;
  if (platform::factsOf(f, facts)) {
    if (facts.isFolder) {
      std::fclose(f);
      throw Error(path, 0, "cannot open the file: it is a folder");
    }
    if (size) *size = facts.size;
  }
  return f;
}

// Reads up to n bytes (fewer only at the end of the file); 0 or the errno of a failure.
int readAll(std::FILE* f, char* dst, std::size_t n, std::size_t& got) {
  got = std::fread(dst, 1, n, f);
  return got < n && std::ferror(f) ? errno : 0;
}

std::size_t readSome(std::FILE* f, char* dst, std::size_t n, const std::string& path) {
  std::size_t got = 0;
  if (int failure = readAll(f, dst, n, got))
    throw Error(path, 0, "cannot read the file: " + systemCause(failure));
  return got;
}

// Bytes at the end of a UTF-8 chunk that begin a character not yet complete.
std::size_t incompleteUtf8Tail(std::string_view s) {
  std::size_t n = s.size();
  for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
    unsigned char c = static_cast<unsigned char>(s[n - back]);
    if ((c & 0xC0) == 0x80) continue;  // continuation byte: look further back
    std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return need > back ? back : 0;
  }
  return 0;
}

// The units read as bytes of UTF-16BE, turned in place.
void unitsFromBigEndian(char16_t* units, std::size_t count) {
  auto* const bytes = reinterpret_cast<const unsigned char*>(units);
  for (std::size_t i = 0; i < count; ++i)
    units[i] = static_cast<char16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
}

// Just after the last line feed; 0 when there is none.
std::size_t wholeLinesEnd(std::u16string_view units) {
  std::size_t end = units.size();
  while (end > 0 && units[end - 1] != u'\n') --end;
  return end;
}

}  // namespace

// Reads the next piece of the file into a spare buffer while the reader works on the current one.
struct ReadAheadThread {
  explicit ReadAheadThread(std::FILE* file) : thread([this, file] { run(file); }) {}
  ~ReadAheadThread() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    changed.notify_all();
    thread.join();  // after the read under way, if any
  }

  void start(char* to, std::size_t n) {
    {
      std::lock_guard lock(mutex);
      destination = to;
      wanted = n;
    }
    changed.notify_all();
  }

  // The bytes the read started last brought. Throws lexdraft::Error when it failed.
  std::size_t await(const std::string& path) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return destination == nullptr; });
    if (error) throw Error(path, 0, "cannot read the file: " + systemCause(error));
    return got;
  }

 private:
  void run(std::FILE* file) {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return destination != nullptr || stop; });
      if (!destination) return;
      char* to = destination;
      std::size_t n = wanted;
      lock.unlock();
      std::size_t count = 0;
      int failure = readAll(file, to, n, count);
      lock.lock();
      got = count;
      error = failure;
      destination = nullptr;
      changed.notify_all();
    }
  }

  std::mutex mutex;
  std::condition_variable changed;
  char* destination = nullptr;  // set while a read is due or under way
  std::size_t wanted = 0;
  std::size_t got = 0;
  int error = 0;
  bool stop = false;
  std::thread thread;  // last: it starts once the rest stands
};

AnsiLineReader::AnsiLineReader(std::string path, IfMissing ifMissing, IoThreads threads)
    : path_(std::move(path)), threads_(threads) {
  file_ = openForReading(path_, ifMissing == IfMissing::ReadAsEmpty, &fileSize_);
  eof_ = file_ == nullptr;
  buffer_ = LargeBuffer(kAnsiBuffer);
}

AnsiLineReader::~AnsiLineReader() {
  readAhead_.reset();
  if (file_) std::fclose(file_);
}

void AnsiLineReader::startReadAhead() {
  if (!readAhead_) {
    ahead_ = LargeBuffer(kAnsiBuffer);
    readAhead_ = std::make_unique<ReadAheadThread>(file_);
  }
  readAhead_->start(ahead_.data() + kHeadroom, ahead_.size() - kHeadroom - kSlack);
}

std::size_t AnsiLineReader::awaitReadAhead() { return readAhead_->await(path_); }

bool AnsiLineReader::fill() {
  linesEndKnown_ = false;
  if (eof_) return false;
  if (readAhead_) return fillFromReadAhead();
  // The first two pieces are read here; from then on a thread reads ahead (so a reader that only
  // looks at the start of a file, like the version probe, never starts one).
  bool more = fillFromFile();
  if (more && ++piecesRead_ == 2 && threads_ == IoThreads::Allowed) startReadAhead();
  return more;
}

bool AnsiLineReader::fillFromReadAhead() {
  std::size_t got = awaitReadAhead();
  if (got == 0) {
    eof_ = true;
    return false;
  }
  std::size_t partial = end_ - begin_;
  if (partial <= kHeadroom) {
    // The unfinished line moves into the headroom before the new piece: the buffers swap roles.
    std::size_t start = kHeadroom - partial;
    std::memcpy(ahead_.data() + start, buffer_.data() + begin_, partial);
    bufferOffset_ += begin_;  // unsigned arithmetic: bufferOffset_ + begin_ stays right
    bufferOffset_ -= start;
    std::swap(buffer_, ahead_);
    begin_ = start;
    end_ = kHeadroom + got;
  } else {
    // A line longer than the headroom: the new piece joins it in this buffer.
    compactAndMakeRoom(got);
    std::memcpy(buffer_.data() + end_, ahead_.data() + kHeadroom, got);
    end_ += got;
  }
  lineEnds_ = 0;
  scannedTo_ = begin_;
  startReadAhead();
  return true;
}

void AnsiLineReader::compactAndMakeRoom(std::size_t room) {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    bufferOffset_ += begin_;
    end_ -= begin_;
    begin_ = 0;
  }
  std::size_t size = buffer_.size();
  while (size - kSlack - end_ < room) size *= 2;  // a line longer than the buffer
  if (size != buffer_.size()) {
    LargeBuffer larger(size);
    std::memcpy(larger.data(), buffer_.data(), end_);
    buffer_ = std::move(larger);
  }
}

bool AnsiLineReader::fillFromFile() {
  compactAndMakeRoom(1);
  // Line ends are looked for again from begin_ (nextAfterFill knows better).
  lineEnds_ = 0;
  scannedTo_ = begin_;
  std::size_t capacity = buffer_.size() - kSlack;
  std::size_t got = readSome(file_, buffer_.data() + end_, capacity - end_, path_);
  if (got == 0) eof_ = true;
  end_ += got;
  return got > 0;
}

std::string_view AnsiLineReader::peek(std::size_t n) {
  while (end_ - begin_ < n && fill()) {
  }
  return std::string_view(buffer_.data() + begin_, std::min(n, end_ - begin_));
}

bool AnsiLineReader::nextAfterFill(std::string_view& line) {
  // The buffer holds no line end from begin_ on.
  std::size_t scanned = end_ - begin_;
  if (fill()) {
    scannedTo_ = begin_ + scanned;
    return next(line);
  }
  if (begin_ == end_) return false;
  // The last line has no line end.
  line = std::string_view(buffer_.data() + begin_, end_ - begin_);
  begin_ = end_;
  ++lineNumber_;
  return true;
}

UnicodeLineReader::UnicodeLineReader(std::string path, IfMissing ifMissing, IoThreads threads)
    : path_(std::move(path)), threads_(threads) {
  file_ = openForReading(path_, ifMissing == IfMissing::ReadAsEmpty, nullptr);
  eof_ = file_ == nullptr;
  if (!file_) return;
  readSize_ = kChunk;
  char first[3];
  std::size_t got = readSome(file_, first, 3, path_);
  std::string_view head(first, got);
  auto starts = [&](std::string_view bom) { return head.substr(0, bom.size()) == bom; };
  if (starts("\xFF\xFE")) {
    encoding_ = TextEncoding::Utf16LE;
    pending_.assign(head.substr(2));
    bufferOffset_ = 2;
  } else if (starts("\xFE\xFF")) {
    encoding_ = TextEncoding::Utf16BE;
    pending_.assign(head.substr(2));
    bufferOffset_ = 2;
  } else if (starts("\xEF\xBB\xBF")) {
    encoding_ = TextEncoding::Utf8;
    bufferOffset_ = 3;
    raw_.resize(kChunk);
  } else {
    // No byte-order mark: UTF-8 only when the whole file reads as zero-free, valid UTF-8.
    std::string carry(head);
    bool utf8 = true;
    raw_.resize(kChunk);
    for (;;) {
      std::size_t n = readSome(file_, raw_.data(), kChunk, path_);
      carry.append(raw_.data(), n);
      std::size_t keep = n > 0 ? incompleteUtf8Tail(carry) : 0;
      std::string_view whole(carry.data(), carry.size() - keep);
      if (whole.find('\0') != std::string_view::npos || !isValidUtf8(whole)) {
        utf8 = false;
        break;
      }
      carry.erase(0, carry.size() - keep);
      if (n == 0) break;
    }
    encoding_ = utf8 ? TextEncoding::Utf8 : TextEncoding::Utf16LE;
    if (!utf8) std::vector<char>().swap(raw_);  // UTF-16 is read straight into units_
    std::rewind(file_);
    pending_.clear();
  }
}

UnicodeLineReader::~UnicodeLineReader() {
  readAhead_.reset();
  if (file_) std::fclose(file_);
}

void UnicodeLineReader::seek(std::uint64_t offset, std::uint64_t lineNumber) {
  lineNumber_ = lineNumber;
  if (!file_) return;
  if (aheadUnderWay_) {
    // The piece read ahead is not the one wanted after the seek.
    readAhead_->await(path_);
    aheadUnderWay_ = false;
  }
  piecesInOrder_ = 0;
  if (::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0)
    throw Error(path_, 0, "cannot read the file: " + systemCause(errno));
  unitCount_ = 0;
  bytes_.clear();
  pending_.clear();
  begin_ = 0;
  wholeLinesEnd_ = 0;
  bufferOffset_ = offset;
  eof_ = false;
  // After a seek a few lines are wanted as a rule, and reads grow again if more are.
  readSize_ = kReadAfterSeek;
}

bool UnicodeLineReader::fill() {
  if (eof_) return false;
  if (encoding_ != TextEncoding::Utf8) return fillUtf16();
  std::size_t got = readSome(file_, raw_.data(), readSize_, path_);
  readSize_ = std::min(readSize_ * 2, kChunk);
  if (got == 0) eof_ = true;
  bytes_.erase(0, begin_);
  bufferOffset_ += begin_;
  begin_ = 0;
  bytes_.append(raw_.data(), got);
  return got > 0;
}

bool UnicodeLineReader::fillUtf16() {
  if (aheadUnderWay_) return fillUtf16FromReadAhead();
  const bool more = fillUtf16FromFile();
  // Reads after a seek start small; only a file read on in whole pieces is worth a thread.
  if (more && !eof_ && readSize_ == kChunk && threads_ == IoThreads::Allowed &&
      ++piecesInOrder_ >= 2)
    startUtf16ReadAhead();
  return more;
}

void UnicodeLineReader::startUtf16ReadAhead() {
  constexpr std::size_t kAheadUnits = kHeadroomUnits + kChunk / 2 + 1;
  if (aheadCapacity_ < kAheadUnits) {
    ahead_ = std::make_unique_for_overwrite<char16_t[]>(kAheadUnits);
    aheadCapacity_ = kAheadUnits;
  }
  if (!readAhead_) readAhead_ = std::make_unique<ReadAheadThread>(file_);
  auto* const bytes = reinterpret_cast<char*>(ahead_.get() + kHeadroomUnits);
  carriedAhead_ = pending_.size();
  if (carriedAhead_) bytes[0] = pending_[0];
  pending_.clear();
  readAhead_->start(bytes + carriedAhead_, kChunk);
  aheadUnderWay_ = true;
}

bool UnicodeLineReader::fillUtf16FromReadAhead() {
  const std::size_t got = readAhead_->await(path_);
  aheadUnderWay_ = false;
  if (got == 0) eof_ = true;
  char16_t* const first = ahead_.get() + kHeadroomUnits;
  auto* const bytes = reinterpret_cast<char*>(first);
  const std::size_t size = carriedAhead_ + got;
  const std::size_t keep = eof_ ? 0 : size % 2;
  pending_.assign(keep, keep ? bytes[size - 1] : char{});
  const std::size_t units = (size - keep) / 2;
  if (encoding_ == TextEncoding::Utf16BE) unitsFromBigEndian(first, units);
  const std::size_t unread = unitCount_ - begin_;
  if (unread <= kHeadroomUnits) {
    // The unfinished line moves into the headroom before the new piece: the buffers swap roles.
    const std::size_t start = kHeadroomUnits - unread;
    if (unread) std::memcpy(first - unread, units_.get() + begin_, 2 * unread);
    bufferOffset_ += 2 * begin_;  // unsigned arithmetic: bufferOffset_ + 2 * begin_ stays right
    bufferOffset_ -= 2 * start;
    std::swap(units_, ahead_);
    std::swap(unitCapacity_, aheadCapacity_);
    begin_ = start;
    unitCount_ = kHeadroomUnits + units;
  } else {
    // A line longer than the headroom: the new piece joins it in this buffer.
    compactUnitsAndMakeRoom(units);
    if (units) std::memcpy(units_.get() + unitCount_, first, 2 * units);
    unitCount_ += units;
  }
  wholeLinesEnd_ = wholeLinesEnd(std::u16string_view(units_.get(), unitCount_));
  if (!eof_) startUtf16ReadAhead();
  return got > 0 || size > 0;
}

void UnicodeLineReader::compactUnitsAndMakeRoom(std::size_t room) {
  const std::size_t unread = unitCount_ - begin_;
  if (begin_ > 0) std::memmove(units_.get(), units_.get() + begin_, 2 * unread);
  bufferOffset_ += 2 * begin_;
  begin_ = 0;
  unitCount_ = unread;
  if (unitCount_ + room > unitCapacity_) {
    const std::size_t capacity = std::max(2 * unitCapacity_, unitCount_ + room);
    auto larger = std::make_unique_for_overwrite<char16_t[]>(capacity);
    if (unitCount_) std::memcpy(larger.get(), units_.get(), 2 * unitCount_);
    units_ = std::move(larger);
    unitCapacity_ = capacity;
  }
}

bool UnicodeLineReader::fillUtf16FromFile() {
  // The unread units move to the front and the file's bytes are read straight in behind them.
  compactUnitsAndMakeRoom(readSize_ / 2 + 1);
  char16_t* const first = units_.get() + unitCount_;
  auto* const bytes = reinterpret_cast<char*>(first);
  // The odd byte of a unit cut by the last read comes first.
  const std::size_t carried = pending_.size();
  if (carried) bytes[0] = pending_[0];
  const std::size_t got = readSome(file_, bytes + carried, readSize_, path_);
  readSize_ = std::min(readSize_ * 2, kChunk);
  if (got == 0) eof_ = true;
  const std::size_t size = carried + got;
  const std::size_t keep = eof_ ? 0 : size % 2;
  pending_.assign(keep, keep ? bytes[size - 1] : char{});
  const std::size_t units = (size - keep) / 2;
  if (encoding_ == TextEncoding::Utf16BE) unitsFromBigEndian(first, units);
  unitCount_ += units;
  wholeLinesEnd_ = wholeLinesEnd(std::u16string_view(units_.get(), unitCount_));
  return got > 0 || size > 0;
}

std::u16string_view UnicodeLineReader::bufferedLines() {
  if (encoding_ == TextEncoding::Utf8 || wholeLinesEnd_ <= begin_) return {};
  return std::u16string_view(units_.get() + begin_, wholeLinesEnd_ - begin_);
}

void UnicodeLineReader::skipLines(std::size_t units, std::uint64_t lines) {
  begin_ += units;
  lineNumber_ += lines;
}

bool UnicodeLineReader::atEnd() {
  auto size = [&] { return encoding_ == TextEncoding::Utf8 ? bytes_.size() : unitCount_; };
  while (begin_ == size()) {
    if (!fill() && begin_ == size()) return true;
  }
  return false;
}

bool UnicodeLineReader::nextUtf8(std::u16string_view& line) {
  std::size_t scanFrom = begin_;
  std::size_t stop;
  std::size_t skip;
  for (;;) {
    std::size_t at = bytes_.find('\n', scanFrom);
    if (at != std::string::npos) {
      stop = at;
      skip = at + 1;
      break;
    }
    std::size_t scanned = bytes_.size() - begin_;
    if (!fill()) {
      if (begin_ >= bytes_.size()) return false;
      stop = skip = bytes_.size();
      break;
    }
    scanFrom = begin_ + scanned;
  }
  std::size_t length = stop - begin_;
  if (stop < skip && length > 0 && bytes_[stop - 1] == '\r') --length;
  text_.clear();
  appendDecodedUtf8(std::string_view(bytes_).substr(begin_, length), text_);
  line = text_;
  lineOffset_ = bufferOffset_ + begin_;
  begin_ = skip;
  ++lineNumber_;
  return true;
}

bool UnicodeLineReader::next(std::u16string_view& line) {
  if (encoding_ == TextEncoding::Utf8) return nextUtf8(line);
  std::size_t scanFrom = begin_;
  for (;;) {
    const std::u16string_view units(units_.get(), unitCount_);
    const std::size_t at = findUnit(units, scanFrom, u'\n');
    if (at != units.size()) {
      std::size_t stop = at;
      if (stop > begin_ && units[stop - 1] == u'\r') --stop;
      line = units.substr(begin_, stop - begin_);
      lineOffset_ = bufferOffset_ + 2 * begin_;
      begin_ = at + 1;
      ++lineNumber_;
      return true;
    }
    std::size_t scanned = units.size() - begin_;
    if (!fill()) break;
    scanFrom = begin_ + scanned;
  }
  if (begin_ >= unitCount_) return false;
  line = std::u16string_view(units_.get() + begin_, unitCount_ - begin_);
  lineOffset_ = bufferOffset_ + 2 * begin_;
  begin_ = unitCount_;
  ++lineNumber_;
  return true;
}

}  // namespace lexdraft
