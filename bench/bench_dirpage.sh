#!/usr/bin/env bash
# Directory-page benchmark.
# 1. bench_dirs.sh's two trees (about 101,000 entries each) listed and compared in the window as
#    `kv41 T1/ T2/` starts it against the batch run `kv41 T1/ T2/ report`, whole process against whole
#    process (the window's own time from the first listing to the ready state printed beside); and
#    the memory of each above its own idle size.
# 2. Two flat directories of 100,000 files with half the names shared, and the same at 50,000: batch
#    and window at both sizes (growth), and the window against the batch.
# 3. Painting grdDir1 holding a flat listing of 100,000 files, and a jump to its last row, against the
#    same with 100 entries.
# Runs alternate between the program and its reference, every run checked for its findings; minimum,
# median and maximum are printed (the paint figures are each the best of 100 paints in one round).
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

# shellcheck source=measure.sh
. "$here/measure.sh"
report="$data/report-dirpage.txt"
rss="$data/rss-dirpage.$$"
inner="$data/inner-dirpage.$$"
trap 'rm -f "$run_out" "$run_err" "$rss" "$inner"' EXIT
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# pair DIR1 DIR2 PATTERN COUNT: alternates the batch run and the window harness on a pair, both as
# whole processes; the batch run did its work when its report holds COUNT lines that begin with
# PATTERN, the window when its message list holds at least as many. Leaves min/median/max of each
# whole process in b_* and w_*, the window's own time (first listing to ready) in i_*, and the memory
# medians in b_mem, w_mem and w_idle.
pair() {
  local a=$1 b=$2 pattern=$3 count=$4
  rm -f "$rss" "$inner"
  alternate "$runs" \
    "batch (whole process)" 0 "[ \$(grep -c '^$pattern' '$report') = $count ]" \
    "/usr/bin/time -a -f '%M' -o '$rss' '$kv41' '$a/' '$b/' '$report'" \
    "window (whole process)" 0 "awk '{ exit !(\$4 >= $count) }' \"\$run_out\" && cat \"\$run_out\" >>'$inner'" \
    "'$harness' list '$a' '$b'" >/dev/null
  read -r b_min b_med b_max w_min w_med w_max <<<"${alt_min[0]} ${alt_median[0]} ${alt_max[0]} ${alt_min[1]} ${alt_median[1]} ${alt_max[1]}"
  read -r i_min i_med i_max < <(awk '{print $1}' "$inner" | stats3)
  b_mem=$(median <"$rss")
  w_mem=$(awk '{print $3}' "$inner" | median)
  w_idle=$(awk '{print $2}' "$inner" | median)
}

batch_idle=$(/usr/bin/time -f '%M' "$kv41" "$data/flat/50000/empty1/" "$data/flat/50000/empty2/" \
  "$data/report-idle.txt" 2>&1 >/dev/null | tail -1)
rm -f "$data/report-idle.txt"

line() { printf '%-44s %8s %8s %8s   %8s %8s %8s   %8s %8s %8s\n' "$@"; }
line "seconds ($runs runs, alternated)" w_min w_med w_max b_min b_med b_max i_min i_med i_max
line "" "window" "(whole" "process)" "batch" "(whole" "process)" "window" "(inside" "only)"
grown=$(wc -l <"$data/dirs/grown")
pair "$data/dirs/T1" "$data/dirs/T2" 'Größe ist ungleich: ' "$grown"
line "trees of ~101,000 entries" "$w_min" "$w_med" "$w_max" "$b_min" "$b_med" "$b_max" "$i_min" "$i_med" "$i_max"
tree_ratio=$(echo "$w_med / $b_med" | bc -l)
mem_ratio=$(echo "($w_mem - $w_idle) / ($b_mem - $batch_idle)" | bc -l)
tree_mem="window $w_idle -> $w_mem KB, batch $batch_idle -> $b_mem KB"

pair "$data/flat/50000/a" "$data/flat/50000/b" '.* existiert nur in Verzeichnis ' 50000
line "flat 50,000 + 50,000" "$w_min" "$w_med" "$w_max" "$b_min" "$b_med" "$b_max" "$i_min" "$i_med" "$i_max"
w50=$w_med b50=$b_med i50=$i_med
pair "$data/flat/100000/a" "$data/flat/100000/b" '.* existiert nur in Verzeichnis ' 100000
line "flat 100,000 + 100,000" "$w_min" "$w_med" "$w_max" "$b_min" "$b_med" "$b_max" "$i_min" "$i_med" "$i_max"
w100=$w_med b100=$b_med i100=$i_med

printf '\nwhole processes (medians):\nwindow / batch, trees:           %.3f   (target at most 1.5)\n' "$tree_ratio"
printf 'memory above idle, window/batch: %.3f   (target at most 1.3; %s)\n' "$mem_ratio" "$tree_mem"
printf 'batch 100k / 50k:                %.3f   (target at most 2.3)\n' "$(echo "$b100 / $b50" | bc -l)"
printf 'window 100k / 50k:               %.3f   (target at most 2.3)\n' "$(echo "$w100 / $w50" | bc -l)"
printf 'window / batch, flat 100k:       %.3f   (target at most 1.5)\n' "$(echo "$w100 / $b100" | bc -l)"
printf 'window 100k / 50k, inside only:  %.3f\n' "$(echo "$i100 / $i50" | bc -l)"

# both orders, so that neither listing is always the one measured after the other
paint=$("$harness" paint "$data/flat/p100" "$data/flat/100000/a" "$runs" || fail "dirpage_harness paint"
  { "$harness" paint "$data/flat/100000/a" "$data/flat/p100" "$runs" || fail "dirpage_harness paint"; } |
    awk '{ $1 = $1 == "small" ? "large" : "small"; print }')
col() { awk -v k="$1" -v c="$2" '$1 == k {print $c}' <<<"$paint" | stats3 %.6f; }
read -r ps_min ps_med ps_max < <(col small 2)
read -r pl_min pl_med pl_max < <(col small 3)
read -r qs_min qs_med qs_max < <(col large 2)
read -r ql_min ql_med ql_max < <(col large 3)
rows=$(awk '$1 == "large" {print $4; exit}' <<<"$paint")
printf '\n%-44s %8s %8s %8s   %8s %8s %8s   (2 x %s rounds, alternated)\n' "paint grdDir1, ms, best of 100 per round" \
  l_min l_med l_max s_min s_med s_max "$runs"
ms() { printf '%8.3f %8.3f %8.3f' "$(echo "$1 * 1000" | bc -l)" "$(echo "$2 * 1000" | bc -l)" "$(echo "$3 * 1000" | bc -l)"; }
printf '%-44s %s   %s\n' "one page ($rows rows / 102)" "$(ms "$qs_min" "$qs_med" "$qs_max")" "$(ms "$ps_min" "$ps_med" "$ps_max")"
printf '%-44s %s   %s\n' "jump to the last row and paint" "$(ms "$ql_min" "$ql_med" "$ql_max")" "$(ms "$pl_min" "$pl_med" "$pl_max")"
printf 'one page, large / small:         %.3f   (target at most 1.2)\n' "$(echo "$qs_med / $ps_med" | bc -l)"
printf 'jump and paint, large / small:   %.3f   (target at most 1.2)\n' "$(echo "$ql_med / $pl_med" | bc -l)"
