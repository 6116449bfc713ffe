#!/usr/bin/env bash
# Printing benchmark. The binary comparison window on two 1 GiB files (equal, and differing in the
# last KB), warm cache, from the button to the result, against `cmp A B` on the same pair, the runs
# alternated; its peak memory against the same on two 1 MiB files. Printing a 100,000-line file into a
# PDF against a 10,000-line file: time and peak memory. Prints minimum, median and maximum and ratios.
set -euo pipefail
build=${1:-build-bench}
harness="$build/bench/printing_harness"
here=$(cd "$(dirname "$0")" && pwd)
data="$here/data"
runs=${RUNS:-7}
mkdir -p "$data"
export QT_QPA_PLATFORM=offscreen
# shellcheck source=measure.sh
. "$here/measure.sh"
report=

gig=$((1024 * 1024 * 1024))
if [ ! -s "$data/bin1g.a" ] || [ "$(stat -c %s "$data/bin1g.a")" != "$gig" ]; then
  head -c "$gig" /dev/urandom >"$data/bin1g.a"
  cp "$data/bin1g.a" "$data/bin1g.b"
  cp "$data/bin1g.a" "$data/bin1g.c"
  head -c 1024 /dev/urandom | dd of="$data/bin1g.c" bs=1024 seek=$((gig / 1024 - 1)) conv=notrunc status=none
  head -c $((1024 * 1024)) "$data/bin1g.a" >"$data/bin1m.a"
  cp "$data/bin1m.a" "$data/bin1m.b"
fi
for n in 10000 100000; do
  [ -s "$data/print$n.txt" ] ||
    awk -v n="$n" 'BEGIN { for (i = 1; i <= n; i++) printf "%07d Zeile mit etwas Text, Zahlen %d und Umlauten \344\366\374\r\n", i, i * 7 }' \
      >"$data/print$n.txt"
done
cat "$data"/bin1g.* >/dev/null # warm cache

# seconds of each statistic over the lines of a file: min median max
stats() { sort -n "$1" | awk '{v[NR]=$1} END {printf "%.4f %.4f %.4f", v[1], v[int((NR+1)/2)], v[NR]}'; }

inner="$data/inner.$$"
for pair in "b equal" "c differing in the last KB"; do
  set -- $pair
  other=$1; shift
  rm -f "$inner"
  alternate "$runs" \
    "window (wall, with start-up)" "'$harness' binary '$data/bin1g.a' '$data/bin1g.$other' | awk '{print \$1}' >>'$inner'" \
    "cmp A B" "cmp '$data/bin1g.a' '$data/bin1g.$other'"
  read -r mn md mx <<<"$(stats "$inner")"
  printf '%-34s %9s %9s %9s\n' "window, button to result" "$mn" "$md" "$mx"
  printf '1 GiB, %s: button to result / cmp (medians) = %.3f   (target 1.2)\n\n' "$*" \
    "$(echo "$md / ${alt_median[1]}" | bc -l)"
done
rm -f "$inner"

m1g=$(peak "$harness" binary "$data/bin1g.a" "$data/bin1g.c")
m1m=$(peak "$harness" binary "$data/bin1m.a" "$data/bin1m.b")
printf 'peak KB: 1 GiB pair %s, 1 MiB pair %s, ratio %.3f   (target 1.2)\n\n' "$m1g" "$m1m" \
  "$(echo "$m1g / $m1m" | bc -l)"

t10="$data/t10.$$" t100="$data/t100.$$"
rm -f "$t10" "$t100"
alternate "$runs" \
  "PDF 10,000 lines (wall)" "'$harness' pdf '$data/print10000.txt' '$data/out10.pdf' | awk '{print \$1}' >>'$t10'" \
  "PDF 100,000 lines (wall)" "'$harness' pdf '$data/print100000.txt' '$data/out100.pdf' | awk '{print \$1}' >>'$t100'"
read -r a1 a2 a3 <<<"$(stats "$t10")"
read -r b1 b2 b3 <<<"$(stats "$t100")"
printf '%-34s %9s %9s %9s\n' "job 10,000 lines" "$a1" "$a2" "$a3" "job 100,000 lines" "$b1" "$b2" "$b3"
printf 'PDF job 100,000 / 10,000 lines (medians) = %.3f   (target 11)\n' "$(echo "$b2 / $a2" | bc -l)"
rm -f "$t10" "$t100"
p10=$(peak "$harness" pdf "$data/print10000.txt" "$data/out10.pdf")
p100=$(peak "$harness" pdf "$data/print100000.txt" "$data/out100.pdf")
printf 'peak KB: 100,000 lines %s, 10,000 lines %s, ratio %.3f   (target 1.2)\n' "$p100" "$p10" \
  "$(echo "$p100 / $p10" | bc -l)"
printf 'PDF sizes: %s and %s bytes\n' "$(stat -c %s "$data/out100.pdf")" "$(stat -c %s "$data/out10.pdf")"
