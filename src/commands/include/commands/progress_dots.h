// The progress a command shows while it reads a drawing: a dot in the status log after every
// tenth segment, and the place reached in the file for front ends that draw a bar.
#pragma once

#include <cstdint>
#include <functional>

#include "commands/user_interface.h"
#include "foundations/line_reader.h"

namespace lexdraft {

class ProgressDots {
 public:
  ProgressDots(UserInterface& ui, const AnsiLineReader& lines) : ui_(ui), lines_(lines) {}

  // After every tenth segment.
  void tenthSegment();
  // The same, for the engines' callbacks; the reporter must outlive them.
  std::function<void()> callback() {
    return [this] { tenthSegment(); };
  }
  // Once the whole file is read.
  void finish();

 private:
  UserInterface& ui_;
  const AnsiLineReader& lines_;
  std::uint64_t nextReport_ = 0;
};

}  // namespace lexdraft
