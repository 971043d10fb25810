#include "foundations/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "foundations/error.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::readFile;
using testing::TempDir;

// Files of several buffers go through the writer thread; every way of writing must keep the order.
TEST(OutputFile, LargeFilesKeepTheOrderOfEveryKindOfWrite) {
  TempDir dir;
  std::string expected;
  {
    OutputFile out(dir.file("big.txt"));
    for (int i = 0; expected.size() < 5 * OutputFile::kBufferSize; ++i) {
      std::string piece = std::to_string(i) + ":" + std::string(i % 700, 'a' + i % 26) + "\n";
      if (i % 3 == 0) {
        char* at = out.reserve(piece.size());
        std::memcpy(at, piece.data(), piece.size());
        out.advance(piece.size());
      } else {
        out.write(piece);
      }
      expected += piece;
      if (i % 5000 == 0) {
        // Larger than a buffer: written straight through, after what came before.
        std::string block(OutputFile::kBufferSize + 17, static_cast<char>('A' + i % 26));
        out.write(block);
        expected += block;
      }
    }
    out.commit();
  }
  EXPECT_TRUE(readFile(dir.file("big.txt")) == expected);
}

// A failed write, also one made by the writer thread, reaches the caller naming the target, and
// leaves neither a target nor a temporary file behind.
TEST(OutputFile, AFailedWriteIsAnErrorNamingTheTargetAndLeavesNothing) {
  TempDir dir;
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 3 * OutputFile::kBufferSize + 5;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string cause;
  try {
    OutputFile out(dir.file("plan-trans2.txt"));
    std::string line(1000, 'x');
    for (int i = 0; i < 10'000; ++i) out.write(line);
    out.commit();
  } catch (const Error& e) {
    EXPECT_EQ(e.file(), dir.file("plan-trans2.txt"));
    cause = e.cause();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_NE(cause.find("File too large"), std::string::npos) << cause;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
}

}  // namespace
}  // namespace lexdraft
