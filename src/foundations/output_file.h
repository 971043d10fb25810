// An output file written beside its target under a temporary name and renamed over the target only
// when complete, so a failed or interrupted run never leaves a half-written result. Dropped without
// commit(), it removes its temporary file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexdraft {

class OutputFile {
 public:
  // Creates the temporary file in the target's folder; throws lexdraft::Error naming the target.
  explicit OutputFile(std::string targetPath);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kBufferSize) flush();
    if (bytes.size() > kBufferSize) {
      writeThrough(bytes);
      return;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  }
  void flush();
  // Flushes, closes and renames the temporary file over the target.
  void commit();
  // Removes the temporary file (also done by the destructor when not committed).
  void discard() noexcept;

  const std::string& targetPath() const { return target_; }
  const std::string& temporaryPath() const { return temporary_; }

 private:
  static constexpr std::size_t kBufferSize = 1 << 20;
  void writeThrough(std::string_view bytes);

  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  std::vector<char> buffer_;
};

// Temporary files of OutputFile are named "." + target name + ".XXXXXX.lexdraft-tmp".
bool isTemporaryOutputName(std::string_view fileName);

}  // namespace lexdraft
