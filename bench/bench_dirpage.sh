#!/usr/bin/env bash
# Directory-page benchmark.
# 1. bench_dirs.sh's two trees (about 101,000 entries each) listed and compared in the window as
#    `kv41 T1/ T2/` starts it (measured inside the process, from the first listing to the ready state)
#    against the batch run `kv41 T1/ T2/ report`; and the memory of each above its own idle size.
# 2. Two flat directories of 100,000 files with half the names shared, and the same at 50,000: batch
#    and window at both sizes (growth), and the window against the batch.
# 3. Painting grdDir1 holding a flat listing of 100,000 files, and a jump to its last row, against the
#    same with 100 entries.
# Runs alternate between the program and its reference; minimum, median and maximum are printed.
set -euo pipefail
build=${1:-build-bench}
kv41="$build/src/kv41"
harness="$build/bench/dirpage_harness"
here=$(cd "$(dirname "$0")" && pwd)
data="$here/data"
runs=${RUNS:-7}
export QT_QPA_PLATFORM=offscreen

[ -e "$data/dirs/ready" ] || DIRS_ONLY_GENERATE=1 bash "$here/bench_dirs.sh" "$build" >/dev/null

# flat/N/a holds f0..f(N-1), flat/N/b holds f(N/2)..f(3N/2-1): half the names shared
flat() {
  local n=$1 d="$data/flat/$1"
  [ -e "$d/ready" ] && return
  rm -rf "$d"
  mkdir -p "$d/a" "$d/b" "$d/empty1" "$d/empty2"
  (cd "$d/a" && seq -f 'f%06g' 0 $((n - 1)) | xargs touch -d '2024-03-01 12:00:00')
  (cd "$d/b" && seq -f 'f%06g' $((n / 2)) $((3 * n / 2 - 1)) | xargs touch -d '2024-03-01 12:00:00')
  touch "$d/ready"
}
flat 50000
flat 100000
# 100 entries named as the large listing's first 100, so that both pages paint the same texts
mkdir -p "$data/flat/p100"
[ -e "$data/flat/p100/f000099" ] || (cd "$data/flat/p100" && rm -f f* && seq -f 'f%06g' 0 99 | xargs touch -d '2024-03-01 12:00:00')

stats() { sort -n | awk '{v[NR]=$1} END {printf "%.6f %.6f %.6f\n", v[1], v[int((NR+1)/2)], v[NR]}'; }
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# alternates the batch run and the window harness on a pair; leaves min/median/max of each and the
# memory medians in the variables b_* and w_*
pair() {
  local a=$1 b=$2 report="$data/report-dirpage.txt"
  local bt=() wt=() bm=() wm=() wi=()
  for _ in $(seq "$runs"); do
    rm -f "$report"
    local s e
    s=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$data/rss-dirpage" "$kv41" "$a/" "$b/" "$report" >/dev/null 2>&1 || true
    e=$(date +%s%N)
    bt+=("$(echo "($e - $s) / 1000000000" | bc -l)")
    bm+=("$(tail -1 "$data/rss-dirpage")")
    read -r t idle peak _ < <("$harness" list "$a" "$b" 2>/dev/null)
    wt+=("$t"); wi+=("$idle"); wm+=("$peak")
  done
  rm -f "$report" "$data/rss-dirpage"
  read -r b_min b_med b_max < <(printf '%s\n' "${bt[@]}" | stats)
  read -r w_min w_med w_max < <(printf '%s\n' "${wt[@]}" | stats)
  b_mem=$(printf '%s\n' "${bm[@]}" | median)
  w_mem=$(printf '%s\n' "${wm[@]}" | median)
  w_idle=$(printf '%s\n' "${wi[@]}" | median)
}

batch_idle=$(/usr/bin/time -f '%M' "$kv41" "$data/flat/50000/empty1/" "$data/flat/50000/empty2/" \
  "$data/report-idle.txt" 2>&1 >/dev/null | tail -1)
rm -f "$data/report-idle.txt"

printf '%-44s %8s %8s %8s   %8s %8s %8s\n' "seconds ($runs runs, alternated)" w_min w_med w_max b_min b_med b_max
pair "$data/dirs/T1" "$data/dirs/T2"
printf '%-44s %8s %8s %8s   %8s %8s %8s\n' "trees of ~101,000 entries" "$w_min" "$w_med" "$w_max" "$b_min" "$b_med" "$b_max"
tree_ratio=$(echo "$w_med / $b_med" | bc -l)
mem_ratio=$(echo "($w_mem - $w_idle) / ($b_mem - $batch_idle)" | bc -l)
tree_mem="window $w_idle -> $w_mem KB, batch $batch_idle -> $b_mem KB"

pair "$data/flat/50000/a" "$data/flat/50000/b"
printf '%-44s %8s %8s %8s   %8s %8s %8s\n' "flat 50,000 + 50,000" "$w_min" "$w_med" "$w_max" "$b_min" "$b_med" "$b_max"
w50=$w_med b50=$b_med
pair "$data/flat/100000/a" "$data/flat/100000/b"
printf '%-44s %8s %8s %8s   %8s %8s %8s\n' "flat 100,000 + 100,000" "$w_min" "$w_med" "$w_max" "$b_min" "$b_med" "$b_max"
w100=$w_med b100=$b_med

printf '\nwindow / batch, trees:           %.3f   (target at most 1.5)\n' "$tree_ratio"
printf 'memory above idle, window/batch: %.3f   (target at most 1.3; %s)\n' "$mem_ratio" "$tree_mem"
printf 'batch 100k / 50k:                %.3f   (target at most 2.3)\n' "$(echo "$b100 / $b50" | bc -l)"
printf 'window 100k / 50k:               %.3f   (target at most 2.3)\n' "$(echo "$w100 / $w50" | bc -l)"
printf 'window / batch, flat 100k:       %.3f   (target at most 1.5)\n' "$(echo "$w100 / $b100" | bc -l)"

# both orders, so that neither listing is always the one measured after the other
paint=$("$harness" paint "$data/flat/p100" "$data/flat/100000/a" "$runs" 2>/dev/null
  "$harness" paint "$data/flat/100000/a" "$data/flat/p100" "$runs" 2>/dev/null |
    awk '{ $1 = $1 == "small" ? "large" : "small"; print }')
col() { awk -v k="$1" -v c="$2" '$1 == k {print $c}' <<<"$paint" | stats; }
read -r ps_min ps_med ps_max < <(col small 2)
read -r pl_min pl_med pl_max < <(col small 3)
read -r qs_min qs_med qs_max < <(col large 2)
read -r ql_min ql_med ql_max < <(col large 3)
rows=$(awk '$1 == "large" {print $4; exit}' <<<"$paint")
printf '\n%-44s %8s %8s %8s   %8s %8s %8s\n' "paint grdDir1, ms (2 x $runs rounds, alternated)" l_min l_med l_max s_min s_med s_max
ms() { printf '%8.3f %8.3f %8.3f' "$(echo "$1 * 1000" | bc -l)" "$(echo "$2 * 1000" | bc -l)" "$(echo "$3 * 1000" | bc -l)"; }
printf '%-44s %s   %s\n' "one page ($rows rows / 102)" "$(ms "$qs_min" "$qs_med" "$qs_max")" "$(ms "$ps_min" "$ps_med" "$ps_max")"
printf '%-44s %s   %s\n' "jump to the last row and paint" "$(ms "$ql_min" "$ql_med" "$ql_max")" "$(ms "$pl_min" "$pl_med" "$pl_max")"
printf 'one page, large / small:         %.3f   (target at most 1.2)\n' "$(echo "$qs_med / $ps_med" | bc -l)"
printf 'jump and paint, large / small:   %.3f   (target at most 1.2)\n' "$(echo "$ql_med / $pl_med" | bc -l)"
