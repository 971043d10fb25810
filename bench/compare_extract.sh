#!/usr/bin/env bash
# Checks that two lexdraft binaries extract the same bytes: runs `extract --yes` with each on
# copies of every corpus drawing (and any drawings named after the binaries), with the default
# options and with a few others, and compares the exit status, the log and both files of each
# pair. For checking that a speed change changes no output byte.
#
#   bench/compare_extract.sh OLD_LEXDRAFT NEW_LEXDRAFT [DRAWING...]
set -euo pipefail

old=$(realpath "$1")
new=$(realpath "$2")
shift 2
corpus=${LEXDRAFT_CORPUS:-$(dirname "$0")/../../shared/corpus}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

drawings=()
while IFS= read -r -d '' f; do drawings+=("$f"); done \
  < <(find "$corpus" -type f -iname '*.dxf' -print0 | sort -z)
drawings+=("$@")

option_sets=(
  ""
  "--other --coordinates"
  "--no-mtext --codepage windows-1251"
  "--other --no-dtext --codepage windows-932"
)

extract() {  # side binary drawing options
  local dir=$scratch/$1 status=0
  mkdir -p "$dir"
  cp "$3" "$dir/drawing.dxf"
  # shellcheck disable=SC2086 # the options are words
  (cd "$dir" && "$2" extract --yes $4 drawing.dxf >log.txt 2>err.txt) || status=$?
  echo "$status" >"$dir/status.txt"
}

differences=0
runs=0
for drawing in "${drawings[@]}"; do
  for options in "${option_sets[@]}"; do
    runs=$((runs + 1))
    extract old "$old" "$drawing" "$options"
    extract new "$new" "$drawing" "$options"
    for file in status.txt log.txt err.txt drawing-trans1.txt drawing-trans2.txt; do
      if [ -e "$scratch/old/$file" ] || [ -e "$scratch/new/$file" ]; then
        if ! cmp -s "$scratch/old/$file" "$scratch/new/$file"; then
          echo "DIFFERENT: $drawing ($file) with options: $options"
          differences=$((differences + 1))
        fi
      fi
    done
    rm -rf "$scratch/old" "$scratch/new"
  done
done
echo "${#drawings[@]} drawings, $runs runs compared, $differences difference(s)"
[ "$differences" -eq 0 ]
