#!/usr/bin/env bash
# The figures of text-heavy drawings against the plain transcoders of the same bytes, for one
# AC1015 (windows-1252) and one AC1027 (UTF-8) drawing made by generate_drawing --kind
# text-heavy. Each figure is the median of RATIO_REPEAT runs, lexdraft and the tool beside it
# run one after the other in the same loop, so that load on the machine affects both alike:
#   extract ÷ `iconv -f ENCODING -t UTF-16LE DRAWING`
#   rebuild ÷ `iconv -f UTF-16LE -t ENCODING SKELETON` (the untranslated pair)
#   count   ÷ `LC_ALL=C wc -w DRAWING`
# and the peak resident memory of extract, rebuild and count (text pair and XLIFF 1.2) at every
# size of RATIO_RSS_SIZES, for the flat rule. Beside each command, io_floor reads and writes the
# command's files alone (the same bytes in, as many bytes out, each file on a thread): the part of
# the ratio that no faster code can take away on this machine.
#
# Settings (environment):
#   RATIO_SIZE       drawing size of the ratios in MB, 1 MB = 10^6 bytes (default 100)
#   RATIO_REPEAT     runs per figure (default 3)
#   RATIO_RSS_SIZES  sizes whose peak memory is shown (default "10 $RATIO_SIZE"); from about
#                    150 MB a text-heavy drawing holds more segments than a pair can number, and
#                    its extraction fails
#   LEXDRAFT         the binary to measure (default build/lexdraft)
#   BENCH_DATA       scratch folder (default build/bench-data)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${LEXDRAFT_BUILD_DIR:-build}
size=${RATIO_SIZE:-100}
repeat=${RATIO_REPEAT:-3}
read -r -a rss_sizes <<<"${RATIO_RSS_SIZES:-10 $size}"
lexdraft=$(realpath "${LEXDRAFT:-$build_dir/lexdraft}")
generator=$(realpath "$build_dir/bench/generate_drawing")
measure=$(realpath "$build_dir/bench/measure_run")
io_floor=$(realpath "$build_dir/bench/io_floor")
data=${BENCH_DATA:-$build_dir/bench-data}
mkdir -p "$data"
data=$(realpath "$data")

generator_sum=$(sha256sum "$generator" | cut -d' ' -f1)
drawing_for() {  # flavour size -> path; made again only when the generator changed
  local path=$data/text-heavy-$1-$2mb.dxf
  if [ ! -f "$path" ] || [ "$(cat "$path.stamp" 2>/dev/null)" != "$generator_sum" ]; then
    "$generator" --kind text-heavy --flavour "$1" --size-mb "$2" --out "$path"
    echo "$generator_sum" >"$path.stamp"
  fi
  echo "$path"
}
encoding_of() { [ "$1" = ac1015 ] && echo WINDOWS-1252 || echo UTF-8; }

declare -A walls peak
measure() {  # label measure_run-arguments...
  local label=$1 line w u s k status
  shift
  # A run that failed measures nothing worth showing.
  line=$("$measure" "$@") || {
    echo "failed (${line##* }): $*" >&2
    exit 1
  }
  read -r w u s k status <<<"$line"
  walls[$label]+="$w "
  if [ -z "${peak[$label]:-}" ] || [ "$k" -gt "${peak[$label]}" ]; then peak[$label]=$k; fi
}
median() { tr ' ' '\n' <<<"${walls[$1]}" | grep . | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$(median "$1")" -v b="$(median "$2")" 'BEGIN { printf "%.2f", a / b }'; }
mb() { awk -v k="${peak[$1]}" 'BEGIN { printf "%.1f", k / 1024 }'; }

# io_floor beside a command that wrote two files: its inputs read, as many bytes written.
time_floor() {  # label first-output second-output input...
  local label=$1 first second reads=() input
  first=$(stat -c %s "$2")
  second=$(stat -c %s "$3")
  shift 3
  for input in "$@"; do reads+=(--read "$input"); done
  for ((r = 0; r < repeat; r++)); do
    rm -f "$data"/floor.*
    measure "$label" -- "$io_floor" "${reads[@]}" --write "$data/floor.1=$first" \
      --write "$data/floor.2=$second"
  done
}

# Every output is removed before each run, so that no run pays for freeing the one it replaces.
time_flavour() {  # flavour
  local flavour=$1 encoding drawing base
  encoding=$(encoding_of "$flavour")
  drawing=$(drawing_for "$flavour" "$size")
  base=${drawing%.dxf}
  for ((r = 0; r < repeat; r++)); do
    rm -f "$data/iconv.out" "$base"-trans1.txt "$base"-trans2.txt
    measure "$flavour iconv-in" --stdout "$data/iconv.out" --ok-status 1 -- \
      iconv -c -f "$encoding" -t UTF-16LE "$drawing"
    measure "$flavour extract" -- "$lexdraft" extract -j 1 --yes "$drawing"
  done
  time_floor "$flavour io-extract" "$base-trans1.txt" "$base-trans2.txt" "$drawing"
  for ((r = 0; r < repeat; r++)); do
    rm -f "$data/iconv.out" "$base"-trans.bak "$base"-trans.dxf
    measure "$flavour iconv-out" --stdout "$data/iconv.out" --ok-status 1 -- \
      iconv -c -f UTF-16LE -t "$encoding" "$base-trans2.txt"
    measure "$flavour rebuild" -- "$lexdraft" rebuild -j 1 --yes "$base-trans1.txt"
  done
  time_floor "$flavour io-rebuild" "$base-trans.bak" "$base-trans.dxf" "$base-trans1.txt" \
    "$base-trans2.txt"
  for ((r = 0; r < repeat; r++)); do
    measure "$flavour wc" -- env LC_ALL=C wc -w "$drawing"
    measure "$flavour count" -- "$lexdraft" count -j 1 "$drawing"
    measure "$flavour io-count" -- "$io_floor" --read "$drawing"
  done
  rm -f "$data/iconv.out" "$data"/floor.* "$base"-trans*
}

# Peak memory of every command at one size, the XLIFF route included.
memory_flavour() {  # flavour size
  local flavour=$1 at=$2 drawing base
  drawing=$(drawing_for "$flavour" "$at")
  base=${drawing%.dxf}
  local l="$flavour $at"
  measure "$l rss extract" -- "$lexdraft" extract -j 1 --yes "$drawing"
  measure "$l rss rebuild" -- "$lexdraft" rebuild -j 1 --yes "$base-trans1.txt"
  measure "$l rss count" -- "$lexdraft" count -j 1 "$drawing"
  rm -f "$base"-trans*
  measure "$l rss extract xliff" -- "$lexdraft" extract -j 1 --yes --format xliff "$drawing"
  measure "$l rss rebuild xliff" -- "$lexdraft" rebuild -j 1 --yes "$base.xlf"
  rm -f "$base"-trans* "$base.xlf"
}

# Older binaries have no -j: run them without it.
if ! "$lexdraft" extract --help 2>/dev/null | grep -q -- "--jobs"; then
  lexdraft_plain=$lexdraft
  lexdraft=$(mktemp)
  trap 'rm -f "$lexdraft"' EXIT
  printf '#!/bin/sh\ncmd=$1; shift; [ "$1" = -j ] && shift 2; exec "%s" "$cmd" "$@"\n' \
    "$lexdraft_plain" >"$lexdraft"
  chmod +x "$lexdraft"
fi

echo "lexdraft: ${lexdraft_plain:-$lexdraft}"
echo "text-heavy drawings of $size MB, medians of $repeat runs, $(nproc) cores"
for flavour in ac1015 ac1027; do time_flavour "$flavour"; done
for flavour in ac1015 ac1027; do
  for at in "${rss_sizes[@]}"; do memory_flavour "$flavour" "$at"; done
done

echo
printf '| seconds (median) | %s | %s |\n|---|---|---|\n' "AC1015 (windows-1252)" "AC1027 (UTF-8)"
for what in extract io-extract iconv-in rebuild io-rebuild iconv-out count io-count wc; do
  printf '| %s | %s | %s |\n' "$what" "$(median "ac1015 $what")" "$(median "ac1027 $what")"
done
echo
printf '| %s MB text-heavy | %s | %s |\n|---|---|---|\n' "$size" "AC1015 (windows-1252)" \
  "AC1027 (UTF-8)"
printf '| extract ÷ `iconv -f <encoding> -t UTF-16LE` | %s | %s |\n' \
  "$(ratio "ac1015 extract" "ac1015 iconv-in")" "$(ratio "ac1027 extract" "ac1027 iconv-in")"
printf '| rebuild ÷ `iconv -f UTF-16LE -t <encoding>` of the skeleton | %s | %s |\n' \
  "$(ratio "ac1015 rebuild" "ac1015 iconv-out")" "$(ratio "ac1027 rebuild" "ac1027 iconv-out")"
printf '| count ÷ `wc -w` | %s | %s |\n' \
  "$(ratio "ac1015 count" "ac1015 wc")" "$(ratio "ac1027 count" "ac1027 wc")"
printf '| the files alone (io_floor), extract / rebuild / count ÷ the same tool | %s / %s / %s | %s / %s / %s |\n' \
  "$(ratio "ac1015 io-extract" "ac1015 iconv-in")" "$(ratio "ac1015 io-rebuild" "ac1015 iconv-out")" \
  "$(ratio "ac1015 io-count" "ac1015 wc")" "$(ratio "ac1027 io-extract" "ac1027 iconv-in")" \
  "$(ratio "ac1027 io-rebuild" "ac1027 iconv-out")" "$(ratio "ac1027 io-count" "ac1027 wc")"
for at in "${rss_sizes[@]}"; do
  printf '| peak RSS extract / rebuild / count, %s MB (MB) | %s / %s / %s | %s / %s / %s |\n' "$at" \
    "$(mb "ac1015 $at rss extract")" "$(mb "ac1015 $at rss rebuild")" "$(mb "ac1015 $at rss count")" \
    "$(mb "ac1027 $at rss extract")" "$(mb "ac1027 $at rss rebuild")" "$(mb "ac1027 $at rss count")"
  printf '| peak RSS XLIFF extract / rebuild, %s MB (MB) | %s / %s | %s / %s |\n' "$at" \
    "$(mb "ac1015 $at rss extract xliff")" "$(mb "ac1015 $at rss rebuild xliff")" \
    "$(mb "ac1027 $at rss extract xliff")" "$(mb "ac1027 $at rss rebuild xliff")"
done
