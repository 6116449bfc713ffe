#!/usr/bin/env bash
# Command benchmark, inside the window on the offscreen platform: with the 1,000,000-line pair of the
# file benchmark loaded and compared, F9 after one edit (key to ready) against the window's own load
# and compare, and "Markierungen entfernen" against that F9; and the switch to the directory page and
# back with the big pair loaded and the two trees of the directory benchmark listed, against the same
# with 100-line files and 100-entry trees. Prints minimum, median and maximum of each and the ratios
# of the medians.
set -euo pipefail
build=${1:-build-bench}
harness="$build/bench/commands_harness"
here=$(cd "$(dirname "$0")" && pwd)
data="$here/data"
runs=${RUNS:-9}
mkdir -p "$data"
export QT_QPA_PLATFORM=offscreen

gen() { # lines changed inserts name
  [ -s "$data/$4.a" ] && [ -s "$data/$4.b" ] && return
  awk -v n="$1" -v changed="$2" -v inserts="$3" -v seed=7 -v a="$data/$4.a" -v b="$data/$4.b" -f "$here/gen_files.awk"
}
gen 1000000 1 50 p1m
gen 100 1 2 p100
# the directory benchmark's two trees of about 101,000 entries each, and two of 100 entries
[ -e "$data/dirs/ready" ] || DIRS_ONLY_GENERATE=1 bash "$here/bench_dirs.sh" "$build" >/dev/null
for t in s1 s2; do
  [ -d "$data/small/$t" ] && continue
  for d in 0 1 2 3 4 5 6 7 8 9; do
    mkdir -p "$data/small/$t/d$d"
    for f in 0 1 2 3 4 5 6 7 8; do printf 'x' > "$data/small/$t/d$d/f$f"; done
  done
done

# shellcheck source=measure.sh
. "$here/measure.sh"
report=
stats() { stats3; }
# the harness checks the comparison, the stale state after the edit and F9's comparison itself
three_times="awk 'NF == 3 { ok = 1 } END { exit !ok }' \"\$run_out\""

loads=() f9s=() marks=()
for _ in $(seq "$runs"); do
  checked_run "files, 1M lines" 0 "$three_times" "'$harness' files '$data/p1m.a' '$data/p1m.b'"
  read -r l f m <"$run_out"
  loads+=("$l"); f9s+=("$f"); marks+=("$m")
done
read -r l0 l1 l2 < <(printf '%s\n' "${loads[@]}" | stats)
read -r f0 f1 f2 < <(printf '%s\n' "${f9s[@]}" | stats)
read -r m0 m1 m2 < <(printf '%s\n' "${marks[@]}" | stats)
printf '%-46s %9s %9s %9s\n' "seconds inside the program ($runs runs)" min median max
printf '%-46s %9s %9s %9s\n' "load and compare 1M lines" "$l0" "$l1" "$l2"
printf '%-46s %9s %9s %9s\n' "F9 after one edit" "$f0" "$f1" "$f2"
printf '%-46s %9s %9s %9s\n' "Markierungen entfernen" "$m0" "$m1" "$m2"
printf 'F9 / load and compare:          %.3f   (target at most 0.7)\n' "$(echo "$f1 / $l1" | bc -l)"
printf 'mark removal / F9:              %.3f   (target at most 0.3)\n' "$(echo "$m1 / $f1" | bc -l)"

# a run did its work when its file pair was loaded whole (the second field: the rows of file 1,
# its lines and the placeholders the comparison put in)
lines_of() { printf 'awk %q "$run_out"' "{ exit !(\$2 >= $(wc -l <"$1")) }"; }
big=() small=()
for _ in $(seq "$runs"); do
  checked_run "page switch, big" 0 "$(lines_of "$data/p1m.a")" \
    "'$harness' pages '$data/p1m.a' '$data/p1m.b' '$data/dirs/T1/' '$data/dirs/T2/'"
  big+=("$(awk '{print $1}' "$run_out")")
  checked_run "page switch, small" 0 "$(lines_of "$data/p100.a")" \
    "'$harness' pages '$data/p100.a' '$data/p100.b' '$data/small/s1/' '$data/small/s2/'"
  small+=("$(awk '{print $1}' "$run_out")")
done
printf '%-46s %9s %9s %9s\n' "page switch seconds, best of 50 in each run" min median max
read -r b0 b1 b2 < <(printf '%s\n' "${big[@]}" | stats)
read -r s0 s1 s2 < <(printf '%s\n' "${small[@]}" | stats)
printf '%-46s %9s %9s %9s\n' "page switch, 1M lines, 101,000-entry trees" "$b0" "$b1" "$b2"
printf '%-46s %9s %9s %9s\n' "page switch, 100 lines, 100-entry trees" "$s0" "$s1" "$s2"
printf 'page switch big / small:        %.3f   (target at most 1.2)\n' "$(echo "$b1 / $s1" | bc -l)"
