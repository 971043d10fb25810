// Opening a drawing (or a skeleton file) at its version: a first pass reads the version from the
// "$ACADVER" header variable and stops there, then the file is opened again for the real pass. A
// missing file reads as empty.
#pragma once

#include <cstdint>
#include <string>

#include "foundations/version_probe.h"

namespace lexdraft {

template <class Reader>
struct OpenedAtVersion {
  std::int32_t version = 0;
  Reader lines;
};

// beforeVersion(Reader& probe) looks at the file (or prepares what the pass writes) before the
// version is read. Throws lexdraft::Error as readDrawingVersion does.
template <class Reader, class BeforeVersion>
OpenedAtVersion<Reader> openAtVersion(const std::string& path, BeforeVersion&& beforeVersion) {
  std::int32_t version = 0;
  {
    Reader probe(path, Reader::IfMissing::ReadAsEmpty);
    beforeVersion(probe);
    version = readDrawingVersion(probe);
  }
  return OpenedAtVersion<Reader>{version, Reader(path, Reader::IfMissing::ReadAsEmpty)};
}

}  // namespace lexdraft
