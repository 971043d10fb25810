#include "file_window.h"

namespace lexdraft {
namespace {

// Large enough that moving costs little, small enough that the pages looked at stay a few MB.
constexpr std::size_t kWindow = 1 << 20;

}  // namespace

bool FileWindow::moveTo(std::FILE* file, std::uint64_t fileSize, std::uint64_t from,
                        std::size_t wanted) {
  const std::uint64_t alignment = platform::fileViewAlignment();
  const std::uint64_t start = from / alignment * alignment;
  const std::uint64_t needed = (from - start) + wanted + kSlack;
  std::uint64_t size = kWindow;
  while (size < needed) size *= 2;  // a line longer than a window
  if (start + size > fileSize) return false;
  const platform::FileView view = platform::viewFile(file, start, static_cast<std::size_t>(size));
  if (!view.data) return false;
  release();
  view_ = view;
  start_ = start;
  return true;
}

void FileWindow::release() {
  platform::releaseFileView(view_);
  view_ = {};
}

}  // namespace lexdraft
