#!/usr/bin/env bash
# Window benchmark. Loading and comparing the 1,000,000-line pair of the file benchmark in the main
# window (from the start of the load to the ready state, measured inside the program) against the
# batch run of kv41 on the same pair; and painting one page of a 10,000,000-line grid, and jumping to
# its last row, against the same on a 100-line grid. Prints medians and ratios.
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

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# the two alternate, so that both see the same load on the machine
bt=() bm=() wt=() wm=()
for _ in $(seq "$runs"); do
  rm -f "$data/report-window.txt"
  s=$(date +%s%N)
  /usr/bin/time -f '%M' -o "$data/rss-window" "$kv41" "$data/p1m.a" "$data/p1m.b" "$data/report-window.txt" \
    >/dev/null 2>&1 || true
  e=$(date +%s%N)
  bt+=("$(echo "($e - $s) / 1000000000" | bc -l)")
  bm+=("$(tail -1 "$data/rss-window")")
  read -r t m _ < <("$harness" load "$data/p1m.a" "$data/p1m.b" 2>/dev/null)
  wt+=("$t")
  wm+=("$m")
done
rm -f "$data/report-window.txt" "$data/rss-window"
btm=$(printf '%s\n' "${bt[@]}" | median); bmm=$(printf '%s\n' "${bm[@]}" | median)
wtm=$(printf '%s\n' "${wt[@]}" | median); wmm=$(printf '%s\n' "${wm[@]}" | median)

printf '%-48s %9s %9s %7s %10s %10s %7s\n' case window_s batch_s ratio window_KB batch_KB ratio
printf '%-48s %9.4f %9.4f %7.3f %10s %10s %7.3f   (targets 1.5, 1.3)\n' \
  "load and compare 1M lines (window vs batch)" "$wtm" "$btm" "$(echo "$wtm / $btm" | bc -l)" \
  "$wmm" "$bmm" "$(echo "$wmm / $bmm" | bc -l)"

read -r p100 j100 < <("$harness" paint 100 2>/dev/null)
read -r p10m j10m < <("$harness" paint 10000000 2>/dev/null)
printf '%-48s %9s %9s %7s\n' case 10M_s 100_s ratio
printf '%-48s %9.6f %9.6f %7.3f   (target 1.2)\n' "paint one page" "$p10m" "$p100" "$(echo "$p10m / $p100" | bc -l)"
printf '%-48s %9.6f %9.6f %7.3f   (target 1.2)\n' "jump to the last row and paint" "$j10m" "$j100" \
  "$(echo "$j10m / $j100" | bc -l)"
