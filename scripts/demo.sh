#!/usr/bin/env bash
# Sets everything up, then extracts the bundled sample drawing into build/demo/ and shows the
# status log and where the translation file pair went.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
mkdir -p build/demo
cp samples/plan.dxf build/demo/plan.dxf
build/lexdraft extract --yes build/demo/plan.dxf
echo
echo "The translation file pair is in $(pwd)/build/demo:"
ls -l build/demo
