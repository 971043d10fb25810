#!/usr/bin/env bash
# Builds the fuzz targets with clang and the sanitizers, replays every kept regression input, then
# fuzzes each target for SECONDS (default 30) seeded from the shared corpus.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 3600 fuzz_extract
# The mutation seed is fixed (LEXDRAFT_FUZZ_SEED, default 1); LEXDRAFT_FUZZ_SEED=0 lets libFuzzer
# pick one, for long runs. With LEXDRAFT_FUZZ_RUNS=N each target runs N inputs from the seeds alone
# (a fresh corpus, nothing kept but faults), so the run is the same on every machine: this is what
# the test command does.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

# Only the targets asked for are built.
LEXDRAFT_EXTRA_PACKAGES="clang-14 libclang-rt-14-dev ${LEXDRAFT_EXTRA_PACKAGES:-}" \
  LEXDRAFT_BUILD_DIR=build-fuzz \
  LEXDRAFT_BUILD_TARGETS="${targets[*]}" \
  LEXDRAFT_CMAKE_ARGS="-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXDRAFT_FUZZ=ON -DLEXDRAFT_BUILD_TESTS=OFF -DLEXDRAFT_BUILD_BENCH=OFF -DLEXDRAFT_BUILD_GUI=OFF" \
  scripts/setup.sh

shared_corpus="../shared/corpus"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for target in "${targets[@]}"; do
  exe="build-fuzz/fuzz/$target"
  regressions="fuzz/regressions/$target"
  work="build-fuzz/corpus/$target"
  mkdir -p "$work" "$regressions"
  if [ -n "$(ls -A "$regressions")" ]; then
    echo "== $target: replaying $(ls "$regressions" | wc -l) kept input(s)"
    "$exe" -runs=0 "$regressions"/* >/dev/null 2>&1 || { echo "$target: a kept input fails again"; "$exe" -runs=0 "$regressions"/* || true; status=1; }
  fi
  if [ -n "${LEXDRAFT_FUZZ_RUNS:-}" ]; then
    work="build-fuzz/fresh-corpus/$target"
    rm -rf "$work" && mkdir -p "$work"
    limit=(-runs="$LEXDRAFT_FUZZ_RUNS")
    echo "== $target: fuzzing ${LEXDRAFT_FUZZ_RUNS} inputs"
  else
    limit=(-max_total_time="$seconds")
    echo "== $target: fuzzing for ${seconds}s"
  fi
  # Seeds: a target's own (fuzz/seeds/<target>/), else the small real drawings (large ones slow
  # every run down).
  if [ -d "fuzz/seeds/$target" ] && [ -z "$(ls -A "$work")" ]; then
    cp fuzz/seeds/"$target"/* "$work"/
  elif [ -d "$shared_corpus" ] && [ -z "$(ls -A "$work")" ]; then
    find "$shared_corpus" -name '*.dxf' -size -200k -exec cp {} "$work"/ \;
  fi
  log="build-fuzz/$target.log"
  if "$exe" -seed="${LEXDRAFT_FUZZ_SEED:-1}" "${limit[@]}" -max_len=16384 -timeout=20 -rss_limit_mb=2048 \
      -artifact_prefix="$regressions/" -print_final_stats=1 "$work" >"$log" 2>&1; then
    grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$log" | tail -2 || true
  else
    echo "$target: FOUND A FAULT; the input is kept under $regressions/"
    tail -40 "$log"
    status=1
  fi
done
exit $status
