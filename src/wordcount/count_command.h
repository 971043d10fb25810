// The Count Words command: counts the translatable words of the chosen drawings, per drawing and
// in total, into the status log. It has its own scanner, which reads drawings differently from
// the extraction scanner: group-3 chunks are counted apart, an object stays selected after its
// texts, and only "\U+" with a capital U is an escape.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/file_entry.h"
#include "app/options.h"
#include "app/user_interface.h"
#include "foundations/code_page.h"
#include "wordcount/ascii_words.h"

namespace lexdraft {

struct DrawingCount {
  std::string path;
  std::uint64_t words = 0;
};

struct CountResult {
  CommandOutcome outcome;
  std::vector<DrawingCount> drawings;  // the drawings counted to the end, in list order
  std::uint64_t totalWords = 0;
};

// Counts the selected entries of folder, in list order, and logs one line per drawing and the
// total. With an empty folder each name is a path used as given. Counts are written "#,##0" with
// groupingSeparator between groups of three digits.
CountResult countSelection(const std::string& folder, const std::vector<FileEntry>& entries,
                           const Options& options, const CodePage& ansi,
                           const std::string& groupingSeparator, UserInterface& ui);

// Counts one drawing, appending a progress dot to the log after every tenth segment. A missing
// file counts 0. Throws lexdraft::Error, with the file and the cause, for a file that cannot be
// read or is no ASCII DXF drawing, or whose "$ACADVER" value is no number.
std::uint64_t countDrawing(const std::string& path, const Options& options, const CodePage& ansi,
                           UserInterface& ui);

// What one drawing's count reads besides its lines.
struct CountContext {
  const Options& options;  // the live record: flags are read at every marker line and segment
  CodePage ansi;
  std::int32_t ver = 0;
  std::function<void()> onTenthSegment;  // after every tenth segment

  CountContext(const Options& options, CodePage ansi, std::int32_t ver,
               std::function<void()> onTenthSegment = {});
  CountContext(Options&&, CodePage, std::int32_t, std::function<void()> = {}) = delete;

  // How value lines are cut: on their bytes where every byte below 128 is the ASCII character
  // (UTF-8 text, single-byte code pages), on decoded text otherwise.
  bool splitBytes = true;
  // Segments of plain ASCII need no decoding: ASCII bytes read as themselves and the code page
  // represents every ASCII character but "?".
  bool asciiFastPath = true;
};

// The state of one drawing's count, fresh for each drawing.
struct CountState {
  bool objectSelected = false;
  bool textNext = false;
  bool previousLineIsSectionCode = false;  // "  2": a section name follows
  bool inHeaderOrClasses = false;          // HEADER and CLASSES hold no texts
  std::uint64_t segmentCount = 0;
  std::uint64_t drawingWords = 0;
  // Working buffers, kept to avoid an allocation per segment.
  std::u16string decoded;
  std::u16string unescaped;
  std::vector<ByteBlock> blocks;
};

// Handles one drawing line (value lines included).
void countLine(CountState& state, const CountContext& context, std::string_view line);
// Cuts one value line into segments between formatting runs and counts their words.
void countValueLine(CountState& state, const CountContext& context, std::string_view line);

// n written "#,##0": groups of three digits joined by separator.
std::string formatCount(std::uint64_t n, std::string_view separator);

}  // namespace lexdraft
