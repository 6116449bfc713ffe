#!/usr/bin/env bash
# Accessibility benchmark. A screen reader reading the visible cells of grid 1 (text, mark and state
# of each) in the main window with a 1,000,000-line pair loaded and compared, against the same with
# a 100-line pair: the seconds of one page on its first visit (its cells made) and on later visits
# (its cells kept), nine pages spread over the file. The two sizes alternate run by run; prints
# minimum, median and maximum of each process's median, and the ratios of the medians.
set -euo pipefail
build=${1:-build-bench}
harness="$build/bench/a11y_harness"
here=$(cd "$(dirname "$0")" && pwd)
data="$here/data"
runs=${RUNS:-7}
rounds=${ROUNDS:-40}
mkdir -p "$data"
export QT_QPA_PLATFORM=offscreen

source "$here/measure.sh"
pair 1000000 p1m
pair 100 p100
row() { # label values...
  local label=$1; shift
  read -r mn md mx < <(printf '%s\n' "$@" | stats3 %.7f)
  printf '%-44s %12s %12s %12s\n' "$label" "$mn" "$md" "$mx"
  last_median=$md
}

f1m=() k1m=() f100=() k100=()
for _ in $(seq "$runs"); do
  for size in p1m p100; do
    out=$("$harness" read "$data/$size.a" "$data/$size.b" "$rounds" 2>/dev/null) || fail "the $size run failed"
    read -r _ fresh _ kept cells <<<"$out"
    [ "${cells:-0}" -gt 0 ] || fail "the $size run read no cells: $out"
    if [ "$size" = p1m ]; then f1m+=("$fresh") k1m+=("$kept"); else f100+=("$fresh") k100+=("$kept"); fi
  done
done
printf '%-44s %12s %12s %12s   (%s runs each, alternated, %s cells a page)\n' case min median max "$runs" "$cells"
row "first visit, 1M-line pair, seconds" "${f1m[@]}"; a=$last_median
row "first visit, 100-line pair, seconds" "${f100[@]}"; b=$last_median
printf '%-44s %12.3f   (target 1.2)\n' "  ratio 1M / 100" "$(echo "$a / $b" | bc -l)"
row "later visits, 1M-line pair, seconds" "${k1m[@]}"; a=$last_median
row "later visits, 100-line pair, seconds" "${k100[@]}"; b=$last_median
printf '%-44s %12.3f   (target 1.2)\n' "  ratio 1M / 100" "$(echo "$a / $b" | bc -l)"
