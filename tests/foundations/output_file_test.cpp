#include "foundations/output_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundations/error.h"
#include "support/child_process.h"
#include "support/test_support.h"

namespace lexdraft {
namespace {

using testing::readFile;
using testing::TempDir;

// Files of several buffers go through the writer thread, or without it are written on the calling
// thread; every way of writing must keep the order.
TEST(OutputFile, LargeFilesKeepTheOrderOfEveryKindOfWrite) {
  for (IoThreads threads : {IoThreads::Allowed, IoThreads::None}) {
    SCOPED_TRACE(threads == IoThreads::Allowed ? "writer thread" : "on the calling thread");
    TempDir dir;
    std::string expected;
    std::vector<char> block;
    {
      OutputFile out(dir.file("big.txt"), threads);
      for (int i = 0; expected.size() < 5 * OutputFile::kBufferSize; ++i) {
        if (i % 1000 == 999) {
          // A block handed over whole; the storage given back is overwritten at once, which must
          // not reach the file.
          block.assign(300 * 1024 + i, static_cast<char>('a' + i % 26));
          expected.append(block.data(), block.size() - 5);
          out.writeBlock(block, block.size() - 5);
          std::fill(block.begin(), block.end(), '!');
        }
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
}

// A failed write, also one made by the writer thread, reaches the caller naming the target, and
// leaves neither a target nor a temporary file behind. The file-size limit applies in a child only.
TEST(OutputFile, AFailedWriteIsAnErrorNamingTheTargetAndLeavesNothing) {
  if (!testing::canLimitFileSize()) GTEST_SKIP() << "no file-size limit for a child";
  TempDir dir;
  // The file and the cause of the error, one per line.
  const std::string error = testing::runInChild(
      [&] {
        try {
          OutputFile out(dir.file("plan-trans2.txt"));
          std::string line(1000, 'x');
          for (int i = 0; i < 10'000; ++i) out.write(line);
          out.commit();
          return std::string("no error");
        } catch (const Error& e) {
          return e.file() + "\n" + e.cause();
        }
      },
      {.unprivileged = false,
       .maxFileBytes = static_cast<long>(3 * OutputFile::kBufferSize + 5),
       .environment = {}});
  EXPECT_TRUE(error.starts_with(dir.file("plan-trans2.txt") + "\n")) << error;
  EXPECT_NE(error.find("File too large"), std::string::npos) << error;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
}

}  // namespace
}  // namespace lexdraft
