#!/usr/bin/env bash
# Directory comparison benchmark: kv41's batch run over two trees of about 101,000 entries each,
# against find (which only stats every entry) and diff -rq (which also reads), in the same run.
# Prints the median wall time and the peak memory, their ratios, and kv41's memory per entry above
# its idle size.
set -euo pipefail
build=${1:-build-bench}
kv41="$build/src/kv41"
here=$(cd "$(dirname "$0")" && pwd)
data="$here/data/dirs"
runs=${RUNS:-5}
t1="$data/T1"
t2="$data/T2"

# 20 top directories with 50 sub-directories each, 100 files of 0 to 1000 bytes in every one of
# them; tree 2 is a copy (times kept) in which 1 % of the files have grown by a few bytes with their
# times kept, and 5 directories exist only at its end.
generate() {
  rm -rf "$data"
  mkdir -p "$t1" "$data/empty1" "$data/empty2"
  awk -v root="$t1" 'BEGIN { for (t = 0; t < 20; t++) for (s = 0; s < 50; s++) printf "%s/top%02d/sub%02d\n", root, t, s }' |
    xargs mkdir -p
  awk -v root="$t1" 'BEGIN {
    srand(11)
    for (t = 0; t < 20; t++) for (s = 0; s < 50; s++) for (f = 0; f < 100; f++) {
      p = sprintf("%s/top%02d/sub%02d/file%03d.dat", root, t, s, f)
      n = int(rand() * 1001); line = ""
      for (i = 0; i < n; i++) line = line "x"
      printf "%s", line > p; close(p)
    }
  }'
  find "$t1" -exec touch -h -d '2024-03-01 12:00:00' {} +
  cp -a "$t1" "$t2"
  awk -v root="$t2" 'BEGIN {
    srand(12)
    for (t = 0; t < 20; t++) for (s = 0; s < 50; s++) for (f = 0; f < 100; f++)
      if (rand() < 0.01) printf "%s/top%02d/sub%02d/file%03d.dat\n", root, t, s, f
  }' > "$data/grown"
  while read -r p; do printf 'more' >> "$p"; touch -d '2024-03-01 12:00:00' "$p"; done < "$data/grown"
  for e in 0 1 2 3 4; do
    mkdir -p "$t2/zz_only$e"
    for f in 0 1 2; do printf 'y' > "$t2/zz_only$e/f$f"; done
  done
  touch "$data/ready"
}
[ -e "$data/ready" ] || generate

report="$data/report.txt"
# shellcheck source=measure.sh
source "$here/measure.sh"

kv() { "$kv41" "$t1/" "$t2/" "$data/report.txt"; }
findstat() { find "$t1" "$t2" -printf '%s %T@ %m %p\n' > /dev/null; }
diffrq() { diff -rq "$t1" "$t2" > "$data/diff.out"; }

entries=$(find "$t1" "$t2" -mindepth 1 | wc -l)
# warm the caches alike for all three
findstat
rm -f "$data/report.txt"
kv >/dev/null 2>&1 || true
tk=$(wall kv); tf=$(wall findstat); td=$(wall diffrq)
mk=$(peak "$kv41" "$t1/" "$t2/" "$data/report.txt")
mf=$(peak sh -c "find '$t1' '$t2' -printf '%s %T@ %m %p\n' > /dev/null")
md=$(peak sh -c "diff -rq '$t1' '$t2' > '$data/diff.out'")
mi=$(peak "$kv41" "$data/empty1/" "$data/empty2/" "$data/report.txt")
rm -f "$data/report.txt"
kv >/dev/null 2>&1 || true

printf 'entries in both trees: %s; report lines: %s\n' "$entries" "$(wc -l < "$data/report.txt")"
printf '%-36s %9s %9s %9s\n' "" kv41 find diff-rq
printf '%-36s %9s %9s %9s\n' "wall seconds (median of $runs)" "$tk" "$tf" "$td"
printf '%-36s %9s %9s %9s\n' "peak memory KB" "$mk" "$mf" "$md"
printf 'kv41 / find wall:  %.3f   (target at most 1.5)\n' "$(echo "$tk / $tf" | bc -l)"
printf 'kv41 / diff wall:  %.3f   (target at most 0.5)\n' "$(echo "$tk / $td" | bc -l)"
printf 'kv41 bytes per entry above its idle %s KB: %.1f   (target below 200)\n' "$mi" \
  "$(echo "($mk - $mi) * 1024 / $entries" | bc -l)"
