#!/usr/bin/env bash
# Window benchmark. Loading and comparing the 1,000,000-line pair of the file benchmark in the main
# window against the batch run of kv41 on the same pair, whole process against whole process, with
# the window's own time from the start of the load to the ready state beside it; and painting one
# page of a 10,000,000-line grid, and jumping to its last row, against the same on a 100-line grid
# (each run the best of 300 paints), the two sizes alternated run by run. Every run is checked; prints
# minimum, median and maximum and the ratios of the medians.
set -euo pipefail
build=${1:-build-bench}
kv41="$build/src/kv41"
harness="$build/bench/window_harness"
here=$(cd "$(dirname "$0")" && pwd)
data="$here/data"
runs=${RUNS:-9}
mkdir -p "$data"
export QT_QPA_PLATFORM=offscreen

if [ ! -s "$data/p1m.a" ] || [ ! -s "$data/p1m.b" ]; then
  awk -v n=1000000 -v changed=1 -v inserts=50 -v seed=7 -v a="$data/p1m.a" -v b="$data/p1m.b" \
    -f "$here/gen_files.awk"
fi

# shellcheck source=measure.sh
. "$here/measure.sh"
report="$data/report-window.txt"

# the batch run did its work when its report names a differing line; the window's when it compared
# (the harness checks) and listed the differences (the third field)
batch_cmd="'$kv41' '$data/p1m.a' '$data/p1m.b' '$report'"
batch_done="grep -q '^Vergleiche Zeile ' '$report'"
window_cmd="'$harness' load '$data/p1m.a' '$data/p1m.b'"
inner="$data/inner-window.$$"
window_done="awk '{ exit !(\$3 > 0) }' \"\$run_out\" && awk '{print \$1}' \"\$run_out\" >>'$inner'"
rm -f "$inner"
alternate "$runs" "batch (whole process)" 0 "$batch_done" "$batch_cmd" \
  "window (whole process)" 0 "$window_done" "$window_cmd"
read -r imin imed imax < <(stats3 <"$inner")
printf '%-34s %9s %9s %9s   (inside the program only)\n' "window, load to ready" "$imin" "$imed" "$imax"
rm -f "$inner"
bm=() wm=()
for _ in 1 2 3; do
  bm+=("$(peak batch 0 "$batch_done" "$batch_cmd")")
  wm+=("$(peak window 0 "awk '{ exit !(\$3 > 0) }' \"\$run_out\"" "$window_cmd")")
done
bmm=$(printf '%s\n' "${bm[@]}" | stats3 %d | awk '{print $2}')
wmm=$(printf '%s\n' "${wm[@]}" | stats3 %d | awk '{print $2}')
printf 'load and compare 1M lines, window / batch, whole processes (medians): %.3f   (target 1.5)\n' \
  "$(echo "${alt_median[1]} / ${alt_median[0]}" | bc -l)"
printf 'peak memory, window / batch (medians of 3): %.3f   (%s KB / %s KB, target 1.3)\n' \
  "$(echo "$wmm / $bmm" | bc -l)" "$wmm" "$bmm"

# painting: the harness checks every paint (the page at row 1, the last row in view)
p100=() j100=() p10m=() j10m=()
two_times="awk 'NF == 2 { ok = 1 } END { exit !ok }' \"\$run_out\""
for _ in $(seq "$runs"); do
  checked_run "paint 100 rows" 0 "$two_times" "'$harness' paint 100"
  read -r p j <"$run_out"; p100+=("$p") j100+=("$j")
  checked_run "paint 10,000,000 rows" 0 "$two_times" "'$harness' paint 10000000"
  read -r p j <"$run_out"; p10m+=("$p") j10m+=("$j")
done
printf '\n%-44s %9s %9s %9s\n' "ms, best of 300 in each run ($runs runs, alternated)" min median max
ms() { printf '%s\n' "$@" | awk '{print $1 * 1000}' | stats3 %.3f; }
row() { local label=$1; shift; read -r mn md mx < <(ms "$@"); printf '%-44s %9s %9s %9s\n' "$label" "$mn" "$md" "$mx"; last=$md; }
row "paint one page, 10M rows" "${p10m[@]}"; a=$last
row "paint one page, 100 rows" "${p100[@]}"; b=$last
row "jump to the last row and paint, 10M rows" "${j10m[@]}"; c=$last
row "jump to the last row and paint, 100 rows" "${j100[@]}"; d=$last
printf 'paint one page, 10M / 100 (medians):           %.3f   (target 1.2)\n' "$(echo "$a / $b" | bc -l)"
printf 'jump and paint, 10M / 100 (medians):           %.3f   (target 1.2)\n' "$(echo "$c / $d" | bc -l)"

# memory of the window on a large file against a three-line one, at two sizes (the larger ten times
# the smaller, made of ten copies of it): peak resident memory of the whole process against the
# loaded files' size. LARGE=0 leaves it out (the larger file takes 2 GB of disk and 4 GB of memory).
if [ "${LARGE:-1}" != 0 ]; then
  small="$data/three-lines.txt" big1="$data/large-1.txt" big10="$data/large-10.txt"
  printf 'one\ntwo\nthree\n' >"$small"
  [ -s "$big1" ] || awk -v n=4250000 -v changed=0 -v inserts=0 -v seed=7 -v a="$big1" -v b=/dev/null \
    -f "$here/gen_files.awk"
  [ -s "$big10" ] || for _ in 1 2 3 4 5 6 7 8 9 10; do cat "$big1"; done >"$big10"
  printf '\n%-44s %9s %9s %9s %9s\n' "window, large file against 3 lines (3 runs)" "min KB" "median" "max" \
    "/ files"
  prevm=""
  for big in "$big1" "$big10"; do
    lines=$(wc -l <"$big")
    ms=()
    for _ in 1 2 3; do
      ms+=("$(peak window 0 "awk '{ exit !(\$3 == $lines) }' \"\$run_out\"" "'$harness' load '$big' '$small'")")
    done
    read -r mn md mx < <(printf '%s\n' "${ms[@]}" | stats3 %d)
    size=$((($(stat -c %s "$big") + $(stat -c %s "$small")) / 1024))
    printf '%-44s %9s %9s %9s %9.3f   (target 3)\n' "$(basename "$big") ($((size / 1024)) MB)" "$mn" "$md" "$mx" \
      "$(echo "$md / $size" | bc -l)"
    [ -n "$prevm" ] && printf '%-44s %9.3f\n' "growth 10x larger (memory)" "$(echo "$md / $prevm" | bc -l)"
    prevm=$md
  done
  rm -f "$big10"
fi
