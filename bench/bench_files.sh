#!/usr/bin/env bash
# File comparison benchmark: kv41's batch run against GNU diff on the same pairs of 1,000,000 lines,
# run by run in turn, with `wc -l` on both files as the limit of merely reading them. Prints minimum,
# median and maximum of each, the ratios against the targets, and the peak memory of both programs.
#   targets: kv41 median <= 0.2 x diff median, kv41 maximum <= 0.3 x diff median (no slow mode),
#            kv41 median <= 6 x wc -l median, and in every run kv41 <= 6 x that run's wc -l,
#            kv41 peak memory <= 0.8 x diff's
set -euo pipefail
build=${1:-build-bench}
kv41="$build/src/kv41"
here=$(cd "$(dirname "$0")" && pwd)
data="$here/data"
runs=${RUNS:-9}
[ "$runs" -ge 9 ] || runs=9
mkdir -p "$data"

gen() { # name lines changed% inserts [encoding]
  [ -s "$data/$1.a" ] && [ -s "$data/$1.b" ] && return
  LC_ALL=C awk -v n="$2" -v changed="$3" -v inserts="$4" -v seed=7 -v enc="${5:-ascii}" \
    -v a="$data/$1.a" -v b="$data/$1.b" -f "$here/gen_files.awk"
}

report="$data/report.txt"
source "$here/measure.sh"
ref_out="$data/diff.out"
# a run did its work when kv41's report names a differing line, and when diff (exit status 1) wrote
# its hunks
kv_done="grep -q '^Vergleiche Zeile ' '$report'"
diff_done="grep -q '^[0-9]' '$data/diff.out'"

gen p1m 1000000 1 50
gen ins 1000000 1 20000
gen p2m 2000000 1 100
gen u8 1000000 1 50 utf8
gen cp 1000000 1 50 cp1252

# verdict VALUE LIMIT: "ok" when VALUE <= LIMIT
verdict() { if [ "$(echo "$1 <= $2" | bc -l)" = 1 ]; then echo ok; else echo MISSED; fi; }
ratio() { echo "$1 / $2" | bc -l; }

for c in ${CASES:-p1m ins u8 cp}; do
  case $c in
    p1m) echo "== 1M lines, 1% changed, 50 inserted" ;;
    ins) echo "== 1M lines, 1% changed, 20000 inserted" ;;
    u8) echo "== 1M lines of UTF-8 with umlauts, 1% changed, 50 inserted" ;;
    cp) echo "== the same in Windows-1252" ;;
  esac
  a="$data/$c.a" b="$data/$c.b"
  cat "$a" "$b" > /dev/null # both in the page cache before the first run
  lines=$(($(wc -l <"$a") + $(wc -l <"$b")))
  alternate "$runs" \
    kv41 0 "$kv_done" "'$kv41' '$a' '$b' '$report'" \
    "GNU diff" 1 "$diff_done" "diff '$a' '$b' > '$data/diff.out'" \
    "wc -l (both files)" 0 "tail -1 \"\$run_out\" | grep -q '^ *$lines '" "wc -l '$a' '$b'"
  kmin=${alt_min[0]} kmed=${alt_median[0]} kmax=${alt_max[0]}
  dmed=${alt_median[1]} wmed=${alt_median[2]}
  r1=$(ratio "$kmed" "$dmed") r2=$(ratio "$kmax" "$dmed") r3=$(ratio "$kmed" "$wmed")
  printf '%-44s %7.3f  (target 0.2)  %s\n' "kv41 median / diff median" "$r1" "$(verdict "$r1" 0.2)"
  printf '%-44s %7.3f  (target 0.3)  %s\n' "kv41 maximum / diff median" "$r2" "$(verdict "$r2" 0.3)"
  printf '%-44s %7.3f  (target 6)    %s\n' "kv41 median / wc -l median" "$r3" "$(verdict "$r3" 6)"
  printf '%-44s %7.3f\n' "kv41 minimum / diff median" "$(ratio "$kmin" "$dmed")"
  # run by run: kv41 against the wc -l that ran right after it
  read -r rmin rmed rmax < <(for ((r = 0; r < runs; r++)); do
    echo "${alt_us[$r]} ${alt_us[$((2 * runs + r))]}"; done | awk '{print $1 / $2}' | stats3 %.3f)
  printf '%-44s %7s %7s %7s  (target 6 in every run)  %s\n' "kv41 / wc -l run by run (min median max)" \
    "$rmin" "$rmed" "$rmax" "$(verdict "$rmax" 6)"
  # peak memory: the largest of three runs of each
  mk=0 md=0
  for _ in 1 2 3; do
    m=$(peak kv41 0 "$kv_done" "'$kv41' '$a' '$b' '$report'")
    [ "$m" -gt "$mk" ] && mk=$m
    m=$(peak "GNU diff" 1 "$diff_done" "diff '$a' '$b' > '$data/diff.out'")
    [ "$m" -gt "$md" ] && md=$m
  done
  r4=$(ratio "$mk" "$md")
  printf '%-44s %7.3f  (target 0.8)  %s   (%s KB / %s KB)\n' "peak memory kv41 / diff" "$r4" \
    "$(verdict "$r4" 0.8)" "$mk" "$md"
done

echo "== growth: 2M lines against 1M (kv41)"
alternate "$runs" "kv41 1M" 0 "$kv_done" "'$kv41' '$data/p1m.a' '$data/p1m.b' '$report'" \
  "kv41 2M" 0 "$kv_done" "'$kv41' '$data/p2m.a' '$data/p2m.b' '$report'"
printf '%-44s %7.3f\n' "median 2M / median 1M" "$(ratio "${alt_median[1]}" "${alt_median[0]}")"
rm -f "$report" "$data/diff.out"
