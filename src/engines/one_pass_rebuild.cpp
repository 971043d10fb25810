#include "engines/one_pass_rebuild.h"

#include "line_buffer.h"
#include "merge_lines.h"
#include "plain_line_runs.h"
#include "resplit_behind.h"
#include "resplit_lines.h"

namespace lexdraft {
namespace {

// Lines both steps copy unchanged are taken in blocks; text styles given a new font file must see
// every line.
constexpr std::size_t kMaxBlock = 32 << 10;
bool takesBlocks(bool asciiAsIs, const MergeContext& context) {
  return asciiAsIs && context.styleFontFile.empty();
}

// The lines a line reader gives for text written as one line with CR LF: it is cut at every LF
// (only a replacement font can bring one), and a CR before a cut goes with it.
template <class OnLine>
void forEachLineReadBack(std::string_view written, OnLine&& onLine) {
  for (std::size_t lf = written.find('\n'); lf != std::string_view::npos; lf = written.find('\n')) {
    std::string_view piece = written.substr(0, lf);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    onLine(piece);
    written.remove_prefix(lf + 1);
  }
  onLine(written);
}

// One drawing at a time: the merge on this thread, the re-splitting behind it on another, each
// taking the lines it copies unchanged in blocks of its own.
void mergeWithResplitBehind(UnicodeLineReader& skeleton, TextLookup& texts,
                            AnsiLineWriter& intermediate, AnsiLineWriter& target,
                            const MergeContext& context) {
  ResplitBehind resplit(intermediate, target, context.ver, context.ansi);
  // What the merge learns of its runs spares the re-splitting looking at most of their lines again.
  std::vector<ResplitBehind::CopyRun> copies;
  LineBuffer intermediateLines([&](std::vector<char>& block, std::size_t size) {
    resplit.handOver(block, size, copies);
  });
  const bool blocks = takesBlocks(resplit.asciiAsIs(), context);
  SkeletonLineMerge merge(texts, context);
  std::u16string_view line;
  for (;;) {
    if (blocks) {
      std::u16string_view block = skeleton.bufferedLines().substr(0, kMaxBlock);
      if (!block.empty()) {
        ResplitCopy copy;
        PlainLineRun run = takePlainLines(block, intermediateLines.room(block.size()), copy);
        if (run.lines > 0) {
          if (copy.units > 0) copies.push_back({intermediateLines.size(), copy});
          skeleton.skipLines(run.units, run.lines);
          intermediateLines.advanceLines(run.units);
          continue;
        }
      }
    }
    if (!skeleton.next(line)) break;
    merge.merge(line, intermediateLines, [](std::string_view, std::size_t) {});
  }
  merge.finish();
  intermediateLines.flush();
  resplit.finish();
}

// Several drawings at once, every core busy: both steps on this thread, each merged line handed
// to the re-splitting as it is written, and the lines both copy unchanged taken once for both.
void mergeAndResplitTogether(UnicodeLineReader& skeleton, TextLookup& texts,
                             AnsiLineWriter& intermediate, AnsiLineWriter& target,
                             const MergeContext& context) {
  // Runs of lines that the re-splitting copies unchanged are taken over from the intermediate
  // drawing's buffer in one piece.
  ResplitState resplitState;
  ResplitTarget resplitTarget = resplitTargetFor(target, context.ver, context.ansi);
  resplitTarget.wellFormedUtf8 = true;  // every line comes from the merge
  LineBuffer intermediateLines(intermediate);
  constexpr std::size_t kNoRun = std::string_view::npos;
  std::size_t runStart = kNoRun;
  auto takeOverRun = [&](std::size_t end) {
    if (runStart == kNoRun) return;
    resplitTarget.target.append(intermediateLines.between(runStart, end));
    runStart = kNoRun;
  };
  intermediateLines.setBeforeFlush([&] { takeOverRun(intermediateLines.size()); });
  auto resplit = [&](std::string_view line, std::size_t start) {
    if (resplitCopiesUnchanged(resplitState, resplitTarget, line)) {
      if (runStart == kNoRun) runStart = start;
      return;
    }
    takeOverRun(start);
    forEachLineReadBack(line, [&](std::string_view readBack) {
      resplitLine(resplitState, resplitTarget, readBack);
    });
  };
  const bool blocks = takesBlocks(resplitTarget.asciiAsIs, context);
  SkeletonLineMerge merge(texts, context);
  std::u16string_view line;
  for (;;) {
    if (blocks && !resplitState.held1 && !resplitState.held3) {
      std::u16string_view block = skeleton.bufferedLines().substr(0, kMaxBlock);
      if (!block.empty()) {
        const std::size_t start = intermediateLines.size();
        PlainLineRun run =
            takePlainLines(block, intermediateLines.room(block.size()), &resplitState);
        if (run.lines > 0) {
          skeleton.skipLines(run.units, run.lines);
          if (runStart == kNoRun) runStart = start;
          intermediateLines.advanceLines(run.units);
          continue;
        }
      }
    }
    if (!skeleton.next(line)) break;
    merge.merge(line, intermediateLines, resplit);
  }
  merge.finish();
  intermediateLines.flush();
  resplitTarget.target.flush();
}

}  // namespace

TextFileReport rebuildInOnePass(UnicodeLineReader& skeleton, TextLookup& texts,
                                AnsiLineWriter& intermediate, AnsiLineWriter& target,
                                const MergeContext& context, IoThreads threads) {
  if (threads == IoThreads::Allowed) {
    mergeWithResplitBehind(skeleton, texts, intermediate, target, context);
  } else {
    mergeAndResplitTogether(skeleton, texts, intermediate, target, context);
  }
  intermediate.commit();
  target.commit();
  return texts.takeReport();
}

}  // namespace lexdraft
