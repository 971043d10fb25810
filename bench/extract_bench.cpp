// Micro-benchmarks of extraction's hot paths on generated drawings (10 MB, each flavour): reading
// lines, writing them to the skeleton, decoding text values, and the whole scan. Outputs go to a
// memory-backed folder when there is one, so the figures are mostly CPU work.
//
//   build/bench/extract_bench [--benchmark_filter=REGEX] [--benchmark_repetitions=N]
//
// The "min" of repetitions is the steadiest figure on a shared machine.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engines/extraction_scanner.h"
#include "foundations/code_page.h"
#include "foundations/codecs.h"
#include "foundations/line_reader.h"
#include "foundations/line_writer.h"

namespace {

namespace fs = std::filesystem;
using lexdraft::AnsiLineReader;
using lexdraft::CodePage;
using lexdraft::UnicodeLineWriter;

// The folder is made on the first call and the static keeps its path, so later calls return the
// same one. The process id in the name keeps two runs at the same time apart.
fs::path scratchFolder() {
  static const fs::path folder = [] {
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path dir = base / ("lexdraft-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
  }();
  return folder;
}

struct Drawing {
  std::string path;
  std::int32_t ver;
  std::vector<std::string> lines;
  std::vector<std::string> textValues;  // lines after "  1" or "  3"
};

// Generates and loads a flavour on the first request and returns the same Drawing afterwards; a
// non-empty path marks it as filled. The benchmarks call this before their timed loop, so
// generation stays out of the figures.
const Drawing& drawing(int flavour) {
  static Drawing drawings[2];
  Drawing& d = drawings[flavour];
  if (!d.path.empty()) return d;
  const char* name = flavour == 0 ? "ac1015" : "ac1027";
  d.path = (scratchFolder() / (std::string(name) + ".dxf")).string();
  d.ver = flavour == 0 ? 1015 : 1027;
  std::string command =
      std::string(LEXDRAFT_GENERATOR) + " --flavour " + name + " --size-mb 10 --out " + d.path;
  // The path is already set here, so a failed generator must end the process: a later call would
  // otherwise return a Drawing without lines.
  if (std::system(command.c_str()) != 0) std::abort();
  AnsiLineReader reader(d.path);
  std::string_view line;
  // Carries the match from a code line to the line after it. The match needs the exact width: the
  // generator pads a 16-bit integer value to six columns, so a value of 1 there does not look like
  // the code "  1".
  bool valueNext = false;
  while (reader.next(line)) {
    d.lines.emplace_back(line);
    if (valueNext) d.textValues.emplace_back(line);
    valueNext = line == "  1" || line == "  3";
  }
  return d;
}

// Adds two bytes a line for the CR LF, which the stored lines lack. The lines "  0" and "LINE"
// count as 3 + 2 + 4 + 2 = 11.
std::int64_t totalBytes(const std::vector<std::string>& lines) {
  std::int64_t n = 0;
  for (const std::string& l : lines) n += static_cast<std::int64_t>(l.size()) + 2;
  return n;
}

void ReadLines(benchmark::State& state, int flavour) {
  const Drawing& d = drawing(flavour);
  for (auto _ : state) {
    AnsiLineReader reader(d.path);
    std::string_view line;
    std::size_t count = 0;
    while (reader.next(line)) count += line.size();
    // Without a use of the sum the compiler could drop the work that leads to it.
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(state.iterations() * totalBytes(d.lines));
}

void WriteSkeletonLines(benchmark::State& state, int flavour) {
  const Drawing& d = drawing(flavour);
  std::string target = (scratchFolder() / "skeleton.txt").string();
  for (auto _ : state) {
    UnicodeLineWriter writer(target);
    for (const std::string& line : d.lines) {
      // When writeAsciiLine returns false, a single "?" is written for the line, so decoding costs
      // do not enter this figure.
      if (!writer.writeAsciiLine(line)) writer.writeLine(u"?");
    }
    // The commit is inside the loop and so part of the measured time.
    writer.commit();
  }
  state.SetBytesProcessed(state.iterations() * totalBytes(d.lines));
}

void decodeDrawingText(benchmark::State& state, int flavour) {
  const Drawing& d = drawing(flavour);
  CodePage ansi = CodePage::windows1252();
  // Shared by all iterations: clearing it keeps the memory in practice, so the figure is about
  // decoding rather than allocation.
  std::u16string out;
  for (auto _ : state) {
    for (const std::string& value : d.textValues) {
      out.clear();
      lexdraft::appendDecodedDrawingText(value, d.ver, ansi, out);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * totalBytes(d.textValues));
}

void ScanDrawing(benchmark::State& state, int flavour) {
  const Drawing& d = drawing(flavour);
  CodePage ansi = CodePage::windows1252();
  std::string base = (scratchFolder() / "pair").string();
  for (auto _ : state) {
    // Both outputs are opened and committed anew for each iteration, and the rate below counts the
    // input bytes, not what is written.
    UnicodeLineWriter textFile(base + "-trans1.txt");
    UnicodeLineWriter skeletonFile(base + "-trans2.txt");
    lexdraft::ScanTarget target{d.ver, ansi, {}, textFile, skeletonFile, nullptr};
    AnsiLineReader lines(d.path);
    lexdraft::scanDrawing(lines, target);
    textFile.commit();
    skeletonFile.commit();
  }
  state.SetBytesProcessed(state.iterations() * totalBytes(d.lines));
}

// Needs at least one value, since it reads through the iterator that min_element returns.
double smallest(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

void registerAll() {
  using Function = void (*)(benchmark::State&, int);
  const std::pair<const char*, Function> benchmarks[] = {
      {"ReadLines", ReadLines},
      {"WriteSkeletonLines", WriteSkeletonLines},
      {"decodeDrawingText", decodeDrawingText},
      {"ScanDrawing", ScanDrawing},
  };
  for (const auto& [name, function] : benchmarks) {
    // Each function is registered once for each flavour, under a title such as "ReadLines/ac1015"
    // that a filter can select.
    for (int flavour : {0, 1}) {
      std::string title = std::string(name) + (flavour == 0 ? "/ac1015" : "/ac1027");
      benchmark::RegisterBenchmark(title.c_str(), function, flavour)
          ->Unit(benchmark::kMillisecond)
          ->ComputeStatistics("min", smallest);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Registration has to come before the run, which goes through the benchmarks registered by then.
  registerAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  // The error code overload reports a failed removal without throwing, so cleanup does not change
  // the exit status.
  fs::remove_all(scratchFolder(), ignored);
  return 0;
}
