#!/usr/bin/env bash
# Instructions executed (valgrind's callgrind, all threads added up) by extract, rebuild and count
# on the text-heavy drawings of INSTR_SIZE MB, and by the plain transcoders and `wc -w` beside
# them: the same figure for the same binary and drawing whatever else the machine is doing, so a
# change can be judged on a shared machine whose seconds vary by a third from run to run. On the
# machine these benchmarks were made on, the ratio of instructions stayed within a tenth of the
# ratio of seconds for all three commands (ratios.sh gives those).
#
# Settings (environment): INSTR_SIZE in MB (default 10), LEXDRAFT (default build/lexdraft),
# BENCH_DATA (default build/bench-data).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${LEXDRAFT_BUILD_DIR:-build}
size=${INSTR_SIZE:-10}
lexdraft=$(realpath "${LEXDRAFT:-$build_dir/lexdraft}")
generator=$(realpath "$build_dir/bench/generate_drawing")
data=${BENCH_DATA:-$build_dir/bench-data}/instructions
mkdir -p "$data"
data=$(realpath "$data")
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 1; }

# Instructions of one command, its output to out (or /dev/null).
instructions() {  # out command...
  local out=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >"$out" |
    awk '/Collected/ { print $4 }' | tr -d ,
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
millions() { awk -v a="$1" 'BEGIN { printf "%.0f M", a / 1e6 }'; }

echo "lexdraft: $lexdraft; text-heavy drawings of $size MB; instructions, all threads"
echo
echo "| | AC1015 (windows-1252) | AC1027 (UTF-8) |"
echo "|---|---|---|"
declare -A rows
for flavour in ac1015 ac1027; do
  encoding=$([ "$flavour" = ac1015 ] && echo WINDOWS-1252 || echo UTF-8)
  drawing=$data/text-heavy-$flavour-${size}mb.dxf
  [ -f "$drawing" ] || "$generator" --kind text-heavy --flavour "$flavour" --size-mb "$size" \
    --out "$drawing"
  base=${drawing%.dxf}
  rm -f "$base"-trans*
  extract=$(instructions /dev/null "$lexdraft" extract -j 1 --yes "$drawing")
  iconv_in=$(instructions /dev/null iconv -c -f "$encoding" -t UTF-16LE "$drawing" || true)
  rebuild=$(instructions /dev/null "$lexdraft" rebuild -j 1 --yes "$base-trans1.txt")
  iconv_out=$(instructions /dev/null iconv -c -f UTF-16LE -t "$encoding" "$base-trans2.txt" || true)
  count=$(instructions /dev/null "$lexdraft" count -j 1 "$drawing")
  wc=$(LC_ALL=C instructions /dev/null wc -w "$drawing")
  rm -f "$base"-trans*
  rows[extract]+=" $(millions "$extract") |"
  rows[iconv-in]+=" $(millions "$iconv_in") |"
  rows[rebuild]+=" $(millions "$rebuild") |"
  rows[iconv-out]+=" $(millions "$iconv_out") |"
  rows[count]+=" $(millions "$count") |"
  rows[wc]+=" $(millions "$wc") |"
  rows[extract-ratio]+=" $(ratio "$extract" "$iconv_in") |"
  rows[rebuild-ratio]+=" $(ratio "$rebuild" "$iconv_out") |"
  rows[count-ratio]+=" $(ratio "$count" "$wc") |"
done
for what in extract iconv-in rebuild iconv-out count wc; do echo "| $what |${rows[$what]}"; done
echo "| extract ÷ \`iconv -f <encoding> -t UTF-16LE\` |${rows[extract-ratio]}"
echo "| rebuild ÷ \`iconv -f UTF-16LE -t <encoding>\` of the skeleton |${rows[rebuild-ratio]}"
echo "| count ÷ \`wc -w\` |${rows[count-ratio]}"
