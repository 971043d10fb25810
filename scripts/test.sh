#!/usr/bin/env bash
# Sets everything up, then runs every test: the test suite, the same suite again built with
# AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of every fuzz target.
#   LEXDRAFT_TEST_QUICK=1     only the plain test suite
#   LEXDRAFT_FUZZ_RUNS=N      inputs per fuzz target (default 1000; a fixed count, so that every
#                             machine runs the same inputs)
set -euo pipefail
cd "$(dirname "$0")/.."

echo "==== Build and test"
# OmegaT, a real CAT tool, translates an XLIFF file in console mode in two tests.
LEXDRAFT_EXTRA_PACKAGES="${LEXDRAFT_EXTRA_PACKAGES:-} omegat" scripts/setup.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"

if [ "${LEXDRAFT_TEST_QUICK:-0}" = 1 ]; then exit 0; fi

echo "==== Build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
LEXDRAFT_BUILD_DIR=build-asan \
  LEXDRAFT_CMAKE_ARGS="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXDRAFT_SANITIZE=ON -DLEXDRAFT_BUILD_BENCH=OFF" \
  scripts/setup.sh
ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1" UBSAN_OPTIONS="print_stacktrace=1" \
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

echo "==== Short fuzz runs"
LEXDRAFT_FUZZ_RUNS="${LEXDRAFT_FUZZ_RUNS:-1000}" scripts/fuzz.sh
