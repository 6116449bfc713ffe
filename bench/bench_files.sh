#!/usr/bin/env bash
# File comparison benchmark: kv41's batch run against GNU diff on the same pairs, in the same run.
# Prints the median wall time and the peak memory of each, and their ratios.
set -euo pipefail
build=${1:-build-bench}
kv41="$build/src/kv41"
here=$(cd "$(dirname "$0")" && pwd)
data="$here/data"
runs=${RUNS:-5}
mkdir -p "$data"

gen() { # name lines changed% inserts
  [ -s "$data/$1.a" ] && [ -s "$data/$1.b" ] && return
  awk -v n="$2" -v changed="$3" -v inserts="$4" -v seed=7 -v a="$data/$1.a" -v b="$data/$1.b" -f "$here/gen_files.awk"
}

report="$data/report.txt"
source "$here/measure.sh"

kv() { "$kv41" "$data/$1.a" "$data/$1.b" "$data/report.txt"; }
gnudiff() { diff "$data/$1.a" "$data/$1.b" > "$data/diff.out"; }

gen p1m 1000000 1 50
gen ins 1000000 1 20000
gen p2m 2000000 1 100

printf '%-44s %9s %9s %7s %10s %10s %7s\n' case kv41_s diff_s ratio kv41_KB diff_KB ratio
for c in p1m ins; do
  tk=$(wall kv "$c"); td=$(wall gnudiff "$c")
  mk=$(peak "$kv41" "$data/$c.a" "$data/$c.b" "$data/report.txt")
  md=$(peak sh -c "diff '$data/$c.a' '$data/$c.b' > '$data/diff.out'")
  case $c in
    p1m) label="1M lines, 1% changed, 50 inserted" ;;
    ins) label="1M lines, 1% changed, 20000 inserted" ;;
  esac
  printf '%-44s %9s %9s %7.3f %10s %10s %7.3f\n' "$label" "$tk" "$td" \
    "$(echo "$tk / $td" | bc -l)" "$mk" "$md" "$(echo "$mk / $md" | bc -l)"
done
t1=$(wall kv p1m); t2=$(wall kv p2m)
printf '%-44s %9s %9s %7.3f\n' "growth: 2M lines against 1M (kv41)" "$t2" "$t1" "$(echo "$t2 / $t1" | bc -l)"
