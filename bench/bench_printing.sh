#!/usr/bin/env bash
# Printing benchmark. The binary comparison window on two 1 GiB files (equal, and differing in the
# last KB), warm cache, whole process against `cmp A B` on the same pair, the runs alternated, with
# the time from the button to the result inside the program beside it; its peak memory against the
# same on two 1 MiB files. Printing a 100,000-line file into a PDF against a 10,000-line file: time
# and peak memory. Every run is checked for its result ("identisch" or not, every line printed).
# Prints minimum, median and maximum and ratios.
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
stats() { stats3 <"$1"; }

# the harness's own time (first field) of a checked run, appended to the file $1
inner_to() { printf 'awk %q "$run_out" >>%q' '{print $1}' "$1"; }

inner="$data/inner.$$"
for pair in "b 0 identisch:equal" "c 1 nicht.identisch..Unterschiedlicher.Inhalt:differing in the last KB"; do
  read -r other status rest <<<"$pair"
  said=${rest%%:*} what=${rest#*:}
  rm -f "$inner"
  alternate "$runs" \
    "window (whole process)" 0 "grep -q ' Die Dateien sind $said ' \"\$run_out\" && $(inner_to "$inner")" \
    "'$harness' binary '$data/bin1g.a' '$data/bin1g.$other'" \
    "cmp A B" "$status" "[ $status = 0 ] || grep -q ' differ: ' \"\$run_out\"" "cmp '$data/bin1g.a' '$data/bin1g.$other'"
  read -r mn md mx <<<"$(stats "$inner")"
  printf '%-34s %9s %9s %9s   (inside the program only)\n' "window, button to result" "$mn" "$md" "$mx"
  printf '1 GiB, %s: window / cmp, whole processes (medians) = %.3f   (target 1.2)\n\n' "$what" \
    "$(echo "${alt_median[0]} / ${alt_median[1]}" | bc -l)"
done
rm -f "$inner"

m1g=$(peak "window, 1 GiB pair" 0 "grep -q ' nicht identisch' \"\$run_out\"" \
  "'$harness' binary '$data/bin1g.a' '$data/bin1g.c'")
m1m=$(peak "window, 1 MiB pair" 0 "grep -q ' Die Dateien sind identisch ' \"\$run_out\"" \
  "'$harness' binary '$data/bin1m.a' '$data/bin1m.b'")
printf 'peak KB: 1 GiB pair %s, 1 MiB pair %s, ratio %.3f   (target 1.2)\n\n' "$m1g" "$m1m" \
  "$(echo "$m1g / $m1m" | bc -l)"

# a PDF run did its work when it printed every line and wrote the file
pdf_done() { # lines pdf
  printf 'awk %q "$run_out" && [ -s %q ]' "{ exit !(\$3 == $1) }" "$2"
}
t10="$data/t10.$$" t100="$data/t100.$$"
rm -f "$t10" "$t100"
alternate "$runs" \
  "PDF 10,000 lines (whole process)" 0 "$(pdf_done 10000 "$data/out10.pdf") && rm '$data/out10.pdf' && $(inner_to "$t10")" \
  "'$harness' pdf '$data/print10000.txt' '$data/out10.pdf'" \
  "PDF 100,000 lines (whole process)" 0 "$(pdf_done 100000 "$data/out100.pdf") && rm '$data/out100.pdf' && $(inner_to "$t100")" \
  "'$harness' pdf '$data/print100000.txt' '$data/out100.pdf'"
read -r a1 a2 a3 <<<"$(stats "$t10")"
read -r b1 b2 b3 <<<"$(stats "$t100")"
printf '%-34s %9s %9s %9s   (inside the program only)\n' "job 10,000 lines" "$a1" "$a2" "$a3" "job 100,000 lines" "$b1" "$b2" "$b3"
printf 'PDF job 100,000 / 10,000 lines, inside the program (medians) = %.3f   (target 11)\n' "$(echo "$b2 / $a2" | bc -l)"
printf 'PDF 100,000 / 10,000 lines, whole processes (medians) = %.3f\n' "$(echo "${alt_median[1]} / ${alt_median[0]}" | bc -l)"
rm -f "$t10" "$t100"
p10=$(peak "PDF 10,000 lines" 0 "$(pdf_done 10000 "$data/out10.pdf")" "'$harness' pdf '$data/print10000.txt' '$data/out10.pdf'")
p100=$(peak "PDF 100,000 lines" 0 "$(pdf_done 100000 "$data/out100.pdf")" \
  "'$harness' pdf '$data/print100000.txt' '$data/out100.pdf'")
printf 'peak KB: 100,000 lines %s, 10,000 lines %s, ratio %.3f   (target 1.2)\n' "$p100" "$p10" \
  "$(echo "$p100 / $p10" | bc -l)"
printf 'PDF sizes: %s and %s bytes\n' "$(stat -c %s "$data/out100.pdf")" "$(stat -c %s "$data/out10.pdf")"
