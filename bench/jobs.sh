#!/usr/bin/env bash
# Many drawings at once: JOBS_COUNT drawings of JOBS_SIZE MB (text-heavy, AC1015 and AC1027 in
# turn, each of its own seed) through extract, rebuild and count with -j 1 and with -j N, run one
# after the other in the same loop; prints the median seconds of each and the ratio -j N ÷ -j 1
# (target on 2 cores: at most 0.6).
#
# Settings (environment): JOBS_COUNT (default 20), JOBS_SIZE in MB (default 10), JOBS_N (default
# the number of cores), JOBS_REPEAT (default 3), LEXDRAFT (default build/lexdraft), BENCH_DATA
# (default build/bench-data).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${LEXDRAFT_BUILD_DIR:-build}
count=${JOBS_COUNT:-20}
size=${JOBS_SIZE:-10}
jobs=${JOBS_N:-$(nproc)}
repeat=${JOBS_REPEAT:-3}
lexdraft=$(realpath "${LEXDRAFT:-$build_dir/lexdraft}")
generator=$(realpath "$build_dir/bench/generate_drawing")
measure=$(realpath "$build_dir/bench/measure_run")
data=${BENCH_DATA:-$build_dir/bench-data}/jobs
mkdir -p "$data"
data=$(realpath "$data")

generator_sum=$(sha256sum "$generator" | cut -d' ' -f1)
drawings=()
for ((i = 1; i <= count; i++)); do
  flavour=$([ $((i % 2)) = 1 ] && echo ac1015 || echo ac1027)
  path=$data/drawing-$i-${size}mb.dxf
  if [ ! -f "$path" ] || [ "$(cat "$path.stamp" 2>/dev/null)" != "$generator_sum" ]; then
    "$generator" --kind text-heavy --flavour "$flavour" --size-mb "$size" --seed "$i" --out "$path"
    echo "$generator_sum" >"$path.stamp"
  fi
  drawings+=("$path")
done
text_files=("${drawings[@]/%.dxf/-trans1.txt}")

declare -A walls
measure() {  # label measure_run-arguments...
  local label=$1 w rest
  shift
  read -r w rest < <("$measure" "$@")
  walls[$label]+="$w "
}
median() { tr ' ' '\n' <<<"${walls[$1]}" | grep . | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

for ((r = 0; r < repeat; r++)); do
  for j in 1 "$jobs"; do
    rm -f "$data"/*-trans*
    measure "extract $j" -- "$lexdraft" extract -j "$j" --yes "${drawings[@]}"
    measure "rebuild $j" -- "$lexdraft" rebuild -j "$j" --yes "${text_files[@]}"
    measure "count $j" -- "$lexdraft" count -j "$j" "${drawings[@]}"
  done
done
rm -f "$data"/*-trans*

echo "lexdraft: $lexdraft; $count drawings of $size MB; medians of $repeat runs; $(nproc) cores"
printf '| command | -j 1 (s) | -j %s (s) | -j %s ÷ -j 1 |\n|---|---|---|---|\n' "$jobs" "$jobs"
for command in extract rebuild count; do
  one=$(median "$command 1")
  many=$(median "$command $jobs")
  printf '| %s | %s | %s | %s |\n' "$command" "$one" "$many" \
    "$(awk -v a="$many" -v b="$one" 'BEGIN { printf "%.2f", a / b }')"
done
