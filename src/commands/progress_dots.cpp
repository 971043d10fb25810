#include "commands/progress_dots.h"

namespace lexdraft {

// A bar moves on no more often than every 4 MB: a report per dot would cost more than the dots.
constexpr std::uint64_t kReportEvery = 4 << 20;

void ProgressDots::tenthSegment() {
  ui_.appendLog(".");
  ui_.repaintStatusWindow();
  if (lines_.bytesConsumed() >= nextReport_) {
    ui_.reportProgress(lines_.bytesConsumed(), lines_.fileSize());
    nextReport_ = lines_.bytesConsumed() + kReportEvery;
  }
}

void ProgressDots::finish() {
  ui_.reportProgress(lines_.fileSize(), lines_.fileSize());
}

}  // namespace lexdraft
