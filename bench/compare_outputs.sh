#!/usr/bin/env bash
# Records everything one lexdraft binary writes for a set of drawings, and compares it byte for
# byte with an earlier record: for checking that a change of code changes no output.
#
# For each drawing of the shared corpus, the edge drawings of bench/edge_drawings.py and four small
# generated drawings (two text-heavy), copied to a scratch folder first:
#   extract (default options), then rebuild of the untranslated pair;
#   extract --other --coordinates, then rebuild --font Arial of that pair;
#   extract --format xliff, then rebuild of the XLIFF file;
#   count (default options), count --count-numbers --other, count --json.
# Each run keeps its exit status, standard output, standard error and every file it wrote
# (pair files, .bak, .dxf); a drawing the tool refuses must fail the same way.
#
#   bench/compare_outputs.sh LEXDRAFT OUTPUT_FOLDER [REFERENCE_FOLDER]
#
# With REFERENCE_FOLDER, OUTPUT_FOLDER is compared with it and the script fails on any difference.
set -euo pipefail

lexdraft=$(realpath "$1")
out=$2
reference=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
corpus=${LEXDRAFT_CORPUS:-$here/../../shared/corpus}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export LC_ALL=C.UTF-8

rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")

# The drawings, each under a name that keeps its origin.
mkdir -p "$scratch/drawings"
if [ -d "$corpus" ]; then
  while IFS= read -r -d '' f; do
    rel=${f#"$corpus"/}
    mkdir -p "$scratch/drawings/corpus/$(dirname "$rel")"
    cp "$f" "$scratch/drawings/corpus/$rel"
  done < <(find "$corpus" -type f -iname '*.dxf' -print0 | sort -z)
else
  echo "note: no corpus at $corpus; only the generated drawings are compared" >&2
fi
python3 "$here/edge_drawings.py" "$scratch/drawings/edge"
g++ -O2 -std=c++20 -o "$scratch/generate_drawing" "$here/generate_drawing.cpp"
mkdir -p "$scratch/drawings/generated"
for flavour in ac1015 ac1027; do
  "$scratch/generate_drawing" --flavour "$flavour" --size-mb 2 \
    --out "$scratch/drawings/generated/$flavour-2mb.dxf"
  "$scratch/generate_drawing" --kind text-heavy --flavour "$flavour" --size-mb 2 \
    --out "$scratch/drawings/generated/$flavour-text-heavy-2mb.dxf"
done

run() {  # folder command... : runs in folder, keeps status, stdout, stderr
  local dir=$1 status=0
  shift
  (cd "$dir" && "$@" >stdout.txt 2>stderr.txt) || status=$?
  echo "$status" >"$dir/status.txt"
}

keep() {  # from to : moves every file of a run's folder, except the drawing, to the record
  mkdir -p "$2"
  find "$1" -maxdepth 1 -type f ! -name "$3" -exec mv {} "$2"/ \;
}

count=0
while IFS= read -r -d '' drawing; do
  rel=${drawing#"$scratch/drawings/"}
  name=$(basename "$drawing")
  base=${name%.*}
  record=$out/$rel
  count=$((count + 1))
  work=$scratch/work
  for variant in default all xliff; do
    rm -rf "$work" && mkdir -p "$work"
    cp "$drawing" "$work/$name"
    case $variant in
      default) run "$work" "$lexdraft" extract --yes "$name" ;;
      all) run "$work" "$lexdraft" extract --yes --other --coordinates "$name" ;;
      xliff) run "$work" "$lexdraft" extract --yes --format xliff "$name" ;;
    esac
    for f in stdout.txt stderr.txt status.txt; do mv "$work/$f" "$work/extract-$f"; done
    if [ -f "$work/$base-trans1.txt" ] || [ -f "$work/$base.xlf" ]; then
      case $variant in
        default) run "$work" "$lexdraft" rebuild --yes "$base-trans1.txt" ;;
        all) run "$work" "$lexdraft" rebuild --yes --font Arial "$base-trans1.txt" ;;
        xliff) run "$work" "$lexdraft" rebuild --yes "$base.xlf" ;;
      esac
      for f in stdout.txt stderr.txt status.txt; do mv "$work/$f" "$work/rebuild-$f"; done
    fi
    keep "$work" "$record/$variant" "$name"
  done
  rm -rf "$work" && mkdir -p "$work"
  cp "$drawing" "$work/$name"
  run "$work" "$lexdraft" count "$name"
  for f in stdout.txt stderr.txt status.txt; do mv "$work/$f" "$work/count-default-$f"; done
  run "$work" "$lexdraft" count --count-numbers --other "$name"
  for f in stdout.txt stderr.txt status.txt; do mv "$work/$f" "$work/count-all-$f"; done
  run "$work" "$lexdraft" count --json "$name"
  for f in stdout.txt stderr.txt status.txt; do mv "$work/$f" "$work/count-json-$f"; done
  keep "$work" "$record/count" "$name"
done < <(find "$scratch/drawings" -type f -print0 | sort -z)

files=$(find "$out" -type f | wc -l)
echo "$count drawings, $files output files recorded in $out"
if [ -n "$reference" ]; then
  if diff -rq "$reference" "$out"; then
    echo "IDENTICAL: $files files byte for byte equal to $reference"
  else
    echo "DIFFERENT: see the files listed above"
    exit 1
  fi
fi
