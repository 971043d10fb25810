// The reading and writing a command cannot do without, and nothing else, for bench/ratios.sh:
//
//   io_floor [--read FILE]... [--write FILE=BYTES]...
//
// Reads every FILE to its end and writes every output of BYTES bytes, in pieces of 2 MB, each file
// on a thread of its own as lexdraft's readers and writers are. Its time, beside a command's, is
// the part of the command's time that no faster code can take away.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kPiece = 2u << 20;

bool readAll(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::vector<char> piece(kPiece);
  ssize_t got;
  while ((got = ::read(fd, piece.data(), piece.size())) > 0) {
  }
  ::close(fd);
  return got == 0;
}

bool writeBytes(const std::string& path, std::size_t bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::vector<char> piece(kPiece, 'x');
  bool ok = true;
  for (std::size_t left = bytes; ok && left > 0;) {
    const std::size_t size = left < piece.size() ? left : piece.size();
    ok = ::write(fd, piece.data(), size) == static_cast<ssize_t>(size);
    left -= size;
  }
  return ::close(fd) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> reads;
  std::vector<std::pair<std::string, std::size_t>> writes;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    const std::string value = argv[i + 1];
    const std::size_t equals = value.rfind('=');
    if (option == "--read") {
      reads.push_back(value);
    } else if (option == "--write" && equals != std::string::npos) {
      writes.emplace_back(value.substr(0, equals), std::strtoull(value.c_str() + equals + 1,
                                                                 nullptr, 10));
    } else {
      std::fprintf(stderr, "usage: io_floor [--read FILE]... [--write FILE=BYTES]...\n");
      return 2;
    }
  }
  std::vector<std::thread> threads;
  std::vector<char> failed(reads.size() + writes.size(), 0);
  for (std::size_t i = 0; i < reads.size(); ++i)
    threads.emplace_back([&, i] { failed[i] = !readAll(reads[i]); });
  for (std::size_t i = 0; i < writes.size(); ++i)
    threads.emplace_back([&, i] {
      failed[reads.size() + i] = !writeBytes(writes[i].first, writes[i].second);
    });
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < failed.size(); ++i) {
    if (!failed[i]) continue;
    const std::string& path = i < reads.size() ? reads[i] : writes[i - reads.size()].first;
    std::perror(path.c_str());
    return 1;
  }
  return 0;
}
