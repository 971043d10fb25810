// Writes a drawing's units as XLIFF 1.2 or 2.1, one unit at a time: each unit is built and written
// on its own, so memory stays that of the largest unit however large the drawing.
#pragma once

#include <memory>
#include <string>

#include "engines/xliff_unit.h"
#include "foundations/io_threads.h"

namespace lexdraft {

struct XliffFileInfo {
  std::string sourceLanguage = "en";  // a language tag such as "en" or "de-CH"
  std::string originalFileName;       // the drawing's name, e.g. "plan.dxf" (UTF-8)
  std::string skeletonHref;           // the skeleton beside it, e.g. "plan-trans2.txt" (UTF-8)
};

class XliffWriter {
 public:
  // Creates the file under a temporary name and writes what comes before the units. Throws
  // lexdraft::Error for a language that is no language tag or a file that cannot be created.
  XliffWriter(XliffVersion version, std::string path, XliffFileInfo info,
              IoThreads threads = IoThreads::Allowed);
  ~XliffWriter();
  XliffWriter(const XliffWriter&) = delete;
  XliffWriter& operator=(const XliffWriter&) = delete;

  // Units go out in the order given. A unit of codes only is written as it is: leaving it out is
  // the caller's choice.
  void writeUnit(const Unit& unit);
  // Writes the end and puts the file in place. Without it the file is dropped.
  void finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace lexdraft
