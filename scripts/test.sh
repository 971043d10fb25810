#!/usr/bin/env bash
# Sets everything up, then runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
ctest --test-dir "${LEXDRAFT_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)"
