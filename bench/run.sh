#!/usr/bin/env bash
# Times whole runs of lexdraft on generated drawings, side by side with a standard tool doing
# comparable work, and prints seconds, throughput and peak resident memory, then PASS/FAIL for each
# target:
#   extract  <= half of `iconv -f WINDOWS-1252 -t UTF-16LE` on the same drawing (100 MB);
#   rebuild  <= `iconv -f UTF-16LE -t WINDOWS-1252` of the skeleton file (100 MB);
#   count    <= half of `wc -w` on the same drawing (100 MB);
#   count --analysis <= 1.5 times count on the same drawing (100 MB), and under 32 MB of peak
#            memory at every size and for one batch of every drawing made (1.2 GB by default);
#   each command's peak memory under 32 MB at every size, and flat: the largest drawing's peak at
#   most 4 MB above the smallest's (buffers come in 2 MB pages, and a second buffer joins only
#   once an output outgrows its first). The analysis keeps a fingerprint of every different text,
#   so its memory grows with them and is not held to the flat rule.
# rebuild and count are measured only when the lexdraft binary has them.
#
# Settings (environment):
#   BENCH_SIZES   drawing sizes in MB, 1 MB = 10^6 bytes (default "10 100 500")
#   BENCH_REPEAT  runs per command and drawing, interleaved with the other side; the fastest
#                 counts (default 3)
#   BENCH_DATA    scratch folder for drawings and outputs (default build/bench-data; drawings are
#                 reused while the generator is unchanged)
#   LEXDRAFT      the binary to measure (default build/lexdraft)
#   BENCH_SETUP   0 skips scripts/setup.sh (default 1)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build_dir=${LEXDRAFT_BUILD_DIR:-build}
if [ "${BENCH_SETUP:-1}" != 0 ]; then
  LEXDRAFT_CMAKE_ARGS="-DLEXDRAFT_BUILD_BENCH=ON ${LEXDRAFT_CMAKE_ARGS:-}" scripts/setup.sh >/dev/null
fi
read -r -a sizes <<<"${BENCH_SIZES:-10 100 500}"
repeat=${BENCH_REPEAT:-3}
data=${BENCH_DATA:-$build_dir/bench-data}
lexdraft=$(realpath "${LEXDRAFT:-$build_dir/lexdraft}")
generator=$root/$build_dir/bench/generate_drawing
measure=$root/$build_dir/bench/measure_run
mkdir -p "$data"
data=$(realpath "$data")

# The subcommands listed by --help.
has_command() { "$lexdraft" --help 2>/dev/null | grep -qE "^  $1( |$)"; }
commands=(extract)
has_command rebuild && commands+=(rebuild)
has_command count && commands+=(count)
has_analysis() { "$lexdraft" count --help 2>/dev/null | grep -q -- "--analysis"; }

echo "lexdraft: $lexdraft"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "runs per figure: $repeat, interleaved with the tool beside it; the fastest is shown, peak"
echo "memory is the largest seen"
has_command rebuild || echo "note: this lexdraft has no 'rebuild' command; its benchmark is skipped"
has_command count || echo "note: this lexdraft has no 'count' command; its benchmark is skipped"
echo

# A drawing is made again only when the generator changed since it was made.
generator_sum=$(sha256sum "$generator" | cut -d' ' -f1)
drawing_for() {  # flavour size -> path
  local path=$data/$1-$2mb.dxf
  if [ ! -f "$path" ] || [ "$(cat "$path.stamp" 2>/dev/null)" != "$generator_sum" ]; then
    "$generator" --flavour "$1" --size-mb "$2" --out "$path"
    echo "$generator_sum" >"$path.stamp"
  fi
  echo "$path"
}

less_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# Per label ("flavour size what"): the fastest run's wall, user and system seconds, the largest
# peak memory (KB) and the bytes the throughput is counted on.
declare -A wall user sys rss bytes_of
run() {  # label bytes measure_run-arguments...
  local label=$1 line w u s k status
  bytes_of[$label]=$2
  shift 2
  line=$("$measure" "$@") || {
    echo "failed (${line##* }): $*" >&2
    exit 1
  }
  read -r w u s k status <<<"$line"
  if [ -z "${wall[$label]:-}" ] || less_than "$w" "${wall[$label]}"; then
    wall[$label]=$w user[$label]=$u sys[$label]=$s
  fi
  if [ -z "${rss[$label]:-}" ] || [ "$k" -gt "${rss[$label]}" ]; then rss[$label]=$k; fi
}

row() {  # flavour size what
  local label="$1 $2 $3"
  printf '%-7s %5s  %-31s %8.3f %7.3f %7.3f %7.0f %8.1f\n' "$1" "$2" "$3" "${wall[$label]}" \
    "${user[$label]}" "${sys[$label]}" \
    "$(awk -v b="${bytes_of[$label]}" -v t="${wall[$label]}" 'BEGIN { print b / 1e6 / t }')" \
    "$(awk -v k="${rss[$label]}" 'BEGIN { print k / 1024 }')"
}

extract_label="lexdraft extract"
iconv_in_label="iconv WINDOWS-1252 -> UTF-16LE"
rebuild_label="lexdraft rebuild"
iconv_out_label="iconv UTF-16LE -> WINDOWS-1252"
count_label="lexdraft count"
analysis_label="lexdraft count --analysis"
wc_label="wc -w (LC_ALL=C)"

printf '%-7s %5s  %-31s %8s %7s %7s %7s %8s\n' flavour MB command seconds user system MB/s \
  "peak MB"
for flavour in ac1015 ac1027; do
  for size in "${sizes[@]}"; do
    drawing=$(drawing_for "$flavour" "$size")
    bytes=$(stat -c %s "$drawing")
    base=${drawing%.dxf}
    # Each run writes fresh files: removing a previous output is left out of every figure.
    for ((r = 0; r < repeat; r++)); do
      rm -f "$data/iconv.out" "$base"-trans1.txt "$base"-trans2.txt
      # glibc's WINDOWS-1252 lacks the five bytes Windows leaves undefined, which occur inside
      # UTF-8 characters: -c skips them instead of stopping, and then ends with status 1.
      run "$flavour $size $iconv_in_label" "$bytes" --stdout "$data/iconv.out" --ok-status 1 -- \
        iconv -c -f WINDOWS-1252 -t UTF-16LE "$drawing"
      run "$flavour $size $extract_label" "$bytes" -- "$lexdraft" extract --yes "$drawing"
    done
    row "$flavour" "$size" "$extract_label"
    row "$flavour" "$size" "$iconv_in_label"

    if has_command rebuild; then
      skeleton=$base-trans2.txt
      skeleton_bytes=$(stat -c %s "$skeleton")
      for ((r = 0; r < repeat; r++)); do
        rm -f "$data/iconv.out" "$base"-trans.bak "$base"-trans.dxf
        run "$flavour $size $iconv_out_label" "$skeleton_bytes" --stdout "$data/iconv.out" \
          --ok-status 1 -- iconv -c -f UTF-16LE -t WINDOWS-1252 "$skeleton"
        run "$flavour $size $rebuild_label" "$skeleton_bytes" -- \
          "$lexdraft" rebuild --yes "$base-trans1.txt"
      done
      row "$flavour" "$size" "$rebuild_label"
      row "$flavour" "$size" "$iconv_out_label"
    fi
    rm -f "$data/iconv.out" "$base"-trans*

    if has_command count; then
      for ((r = 0; r < repeat; r++)); do
        run "$flavour $size $wc_label" "$bytes" -- env LC_ALL=C wc -w "$drawing"
        run "$flavour $size $count_label" "$bytes" -- "$lexdraft" count "$drawing"
        if has_analysis; then
          run "$flavour $size $analysis_label" "$bytes" -- "$lexdraft" count --analysis "$drawing"
        fi
      done
      row "$flavour" "$size" "$count_label"
      has_analysis && row "$flavour" "$size" "$analysis_label"
      row "$flavour" "$size" "$wc_label"
    fi
  done
done
if has_analysis; then
  batch=("$data"/*mb.dxf)
  batch_bytes=$(cat "${batch[@]}" | wc -c)
  run "batch all $analysis_label" "$batch_bytes" -- "$lexdraft" count --analysis "${batch[@]}"
  row batch all "$analysis_label"
fi
echo

status=0
verdict() {  # "test command" text
  if $1; then
    echo "PASS  $2"
  else
    echo "FAIL  $2"
    status=1
  fi
}
at_most() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }
megabytes() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

smallest=${sizes[0]}
largest=${sizes[${#sizes[@]} - 1]}
for flavour in ac1015 ac1027; do
  if [ -n "${wall[$flavour 100 $extract_label]:-}" ]; then
    t=${wall[$flavour 100 $extract_label]}
    half=$(awk -v r="${wall[$flavour 100 $iconv_in_label]}" 'BEGIN { printf "%.3f", r / 2 }')
    verdict "at_most $t $half" "$flavour 100 MB: extract $t s <= half of iconv ($half s)"
    if has_command rebuild; then
      t=${wall[$flavour 100 $rebuild_label]}
      ref=${wall[$flavour 100 $iconv_out_label]}
      verdict "at_most $t $ref" "$flavour 100 MB: rebuild $t s <= iconv of the skeleton ($ref s)"
    fi
    if has_command count; then
      t=${wall[$flavour 100 $count_label]}
      half=$(awk -v r="${wall[$flavour 100 $wc_label]}" 'BEGIN { printf "%.3f", r / 2 }')
      verdict "at_most $t $half" "$flavour 100 MB: count $t s <= half of wc -w ($half s)"
    fi
    if has_analysis; then
      t=${wall[$flavour 100 $analysis_label]}
      ref=$(awk -v r="${wall[$flavour 100 $count_label]}" 'BEGIN { printf "%.3f", r * 1.5 }')
      verdict "at_most $t $ref" "$flavour 100 MB: count --analysis $t s <= 1.5 times count ($ref s)"
    fi
  fi
  for command in "${commands[@]}"; do
    most=0
    for size in "${sizes[@]}"; do
      kb=${rss[$flavour $size lexdraft $command]}
      [ "$kb" -gt "$most" ] && most=$kb
    done
    verdict "at_most $most 32767" \
      "$flavour: $command peak memory $(megabytes "$most") MB < 32 MB at every size"
    if [ "$smallest" != "$largest" ]; then
      a=${rss[$flavour $smallest lexdraft $command]}
      b=${rss[$flavour $largest lexdraft $command]}
      verdict "at_most $b $((a + 4096))" "$flavour: $command peak memory flat: \
$(megabytes "$a") MB at $smallest MB, $(megabytes "$b") MB at $largest MB"
    fi
  done
  if has_analysis; then
    most=0
    for size in "${sizes[@]}"; do
      kb=${rss[$flavour $size $analysis_label]}
      [ "$kb" -gt "$most" ] && most=$kb
    done
    verdict "at_most $most 32767" \
      "$flavour: count --analysis peak memory $(megabytes "$most") MB < 32 MB at every size"
  fi
done
if has_analysis; then
  kb=${rss[batch all $analysis_label]}
  verdict "at_most $kb 32767" "batch of $(megabytes $((batch_bytes / 1024))) MB: count --analysis \
peak memory $(megabytes "$kb") MB < 32 MB"
fi
exit $status
