#!/usr/bin/env bash
# Directory comparison benchmark: kv41's batch run over two trees of about 101,000 entries each,
# against find (which only stats every entry and writes a line for each) and diff -rq (which also
# reads), the three alternated run by run, every run checked for its findings. Prints minimum, median
# and maximum wall time, the peak memory, the ratios of the medians, and kv41's memory per entry
# above its idle size.
set -euo pipefail
build=${1:-build-bench}
kv41="$build/src/kv41"
here=$(cd "$(dirname "$0")" && pwd)
data="$here/data/dirs"
runs=${RUNS:-7}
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
# the other benchmarks only need the trees
[ -z "${DIRS_ONLY_GENERATE:-}" ] || exit 0

report="$data/report.txt"
# shellcheck source=measure.sh
source "$here/measure.sh"
ref_out="$data/diff.out"

entries=$(find "$t1" "$t2" -mindepth 1 | wc -l)
grown=$(wc -l <"$data/grown")
# every run must find what the trees hold: the grown files and the five directories only in tree 2
kv_cmd="'$kv41' '$t1/' '$t2/' '$report'"
kv_done="[ \$(grep -c '^Größe ist ungleich: ' '$report') = $grown ] &&
  [ \$(grep -c '^Kein vergleichbares Verzeichnis gefunden für .*/zz_only[0-4]/' '$report') = 5 ]"
find_cmd="find '$t1' '$t2' -printf '%s %T@ %m %p\\n' > '$data/find.out'"
find_done="[ \$(wc -l < '$data/find.out') = $((entries + 2)) ]"
diff_cmd="diff -rq '$t1' '$t2' > '$data/diff.out'"
diff_done="[ \$(grep -c '^Files .* differ\$' '$data/diff.out') = $grown ] &&
  [ \$(grep -c '^Only in ' '$data/diff.out') = 5 ]"

# warm the caches alike for all three
checked_run find 0 "$find_done" "$find_cmd"
checked_run kv41 0 "$kv_done" "$kv_cmd"
alternate "$runs" kv41 0 "$kv_done" "$kv_cmd" find 0 "$find_done" "$find_cmd" "diff -rq" 1 "$diff_done" "$diff_cmd"
tk=${alt_median[0]} tf=${alt_median[1]} td=${alt_median[2]}
mk=$(peak kv41 0 "$kv_done" "$kv_cmd")
mf=$(peak find 0 "$find_done" "$find_cmd")
md=$(peak "diff -rq" 1 "$diff_done" "$diff_cmd")
mi=$(peak "kv41, empty directories" 0 "[ -s '$report' ]" "'$kv41' '$data/empty1/' '$data/empty2/' '$report'")
checked_run kv41 0 "$kv_done" "$kv_cmd"

printf 'entries in both trees: %s; report lines: %s (%s grown files, 5 directories only in tree 2)\n' \
  "$entries" "$(wc -l < "$report")" "$grown"
printf '%-36s %9s %9s %9s\n' "" kv41 find diff-rq
printf '%-36s %9s %9s %9s\n' "peak memory KB" "$mk" "$mf" "$md"
printf 'kv41 / find wall (medians):  %.3f   (target at most 1.5)\n' "$(echo "$tk / $tf" | bc -l)"
printf 'kv41 / diff wall (medians):  %.3f   (target at most 0.5)\n' "$(echo "$tk / $td" | bc -l)"
printf 'kv41 bytes per entry above its idle %s KB: %.1f   (target below 200)\n' "$mi" \
  "$(echo "($mk - $mi) * 1024 / $entries" | bc -l)"
rm -f "$data/find.out" "$data/diff.out"
