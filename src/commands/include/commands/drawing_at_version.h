// Opening a drawing (or a skeleton file) at its version: a first pass reads the version from the
// "$ACADVER" header variable and, for drawings up to AC1018, the code page "$DWGCODEPAGE" names,
// and stops there; then the file is opened again for the real pass. A missing file fails, naming
// it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundations/io_threads.h"
#include "foundations/version_probe.h"

namespace lexdraft {

template <class Reader>
struct OpenedAtVersion {
  std::int32_t version = 0;
  std::optional<std::string> codePageName;  // the "$DWGCODEPAGE" value, as written
  Reader lines;
};

// beforeVersion(Reader& probe) looks at the file (or prepares what the pass writes) before the
// version is read; threads is for the real pass. Throws lexdraft::Error as readDrawingHeader does.
template <class Reader, class BeforeVersion>
OpenedAtVersion<Reader> openAtVersion(const std::string& path, BeforeVersion&& beforeVersion,
                                      IoThreads threads = IoThreads::Allowed) {
  DrawingHeader header;
  {
    Reader probe(path, Reader::IfMissing::Fail);
    beforeVersion(probe);
    header = readDrawingHeader(probe);
  }
  return OpenedAtVersion<Reader>{header.version, std::move(header.codePageName),
                                 Reader(path, Reader::IfMissing::Fail, threads)};
}

}  // namespace lexdraft
