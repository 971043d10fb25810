#include "foundations/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <random>

#include "foundations/error.h"

namespace lexdraft {
namespace {

constexpr std::string_view kSuffix = ".lexdraft-tmp";

std::string temporaryNameFor(const std::string& target, std::uint32_t salt) {
  std::size_t slash = target.find_last_of('/');
  std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  char tag[16];
  std::snprintf(tag, sizeof tag, ".%06x", salt & 0xFFFFFF);
  return folder + "." + name + tag + std::string(kSuffix);
}

}  // namespace

OutputFile::OutputFile(std::string targetPath) : target_(std::move(targetPath)) {
  std::random_device entropy;
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = temporaryNameFor(target_, entropy());
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    int err = errno;
    temporary_.clear();
    throw Error(target_, 0, "cannot create the file: " + systemCause(err));
  }
  buffer_.reserve(kBufferSize);
}

OutputFile::~OutputFile() {
  discard();
}

void OutputFile::writeThrough(std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw Error(target_, 0, "cannot write the file: " + systemCause(errno));
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void OutputFile::flush() {
  if (buffer_.empty()) return;
  writeThrough(std::string_view(buffer_.data(), buffer_.size()));
  buffer_.clear();
}

void OutputFile::commit() {
  flush();
  if (::close(fd_) != 0) {
    fd_ = -1;
    throw Error(target_, 0, "cannot write the file: " + systemCause(errno));
  }
  fd_ = -1;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    throw Error(target_, 0, "cannot replace the file: " + systemCause(errno));
  }
  temporary_.clear();
}

void OutputFile::discard() noexcept {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
}

bool isTemporaryOutputName(std::string_view fileName) {
  return fileName.size() > kSuffix.size() && fileName.front() == '.' &&
         fileName.substr(fileName.size() - kSuffix.size()) == kSuffix;
}

}  // namespace lexdraft
