// Whether a file's reading ahead or writing behind may run on a thread of its own.
#pragma once

namespace lexdraft {

// Worth it when one file is handled at a time; when every core already handles a file of its
// own, the hand-overs between threads cost more than they gain.
enum class IoThreads { Allowed, None };

}  // namespace lexdraft
