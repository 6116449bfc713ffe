#!/usr/bin/env bash
# Preferences benchmark. "&Vergleich" of the preferences form (file-comparison mode, "Eingaben
# sichern" off) against the toolbar's comparison on the same loaded 1,000,000-line pair: the seconds
# of the step and the process's peak memory, the two alternated run by run. Then opening the form
# with that pair loaded against the same with a 100-line pair (best of many openings per run), at
# two sizes to show the growth. Prints minimum, median and maximum of each and the median ratios.
set -euo pipefail
build=${1:-build-bench}
harness="$build/bench/prefs_harness"
here=$(cd "$(dirname "$0")" && pwd)
data="$here/data"
runs=${RUNS:-7}
mkdir -p "$data"
export QT_QPA_PLATFORM=offscreen

source "$here/measure.sh"
pair 1000000 p1m
pair 100000 p100k
pair 100 p100

stats() { stats3 %s; }
row() { # label values...
  local label=$1; shift
  read -r mn md mx < <(printf '%s\n' "$@" | stats)
  printf '%-44s %12s %12s %12s\n' "$label" "$mn" "$md" "$mx"
  last_median=$md
}

# a harness run that fails (it checks that each step compared) stops the benchmark with its message
failed() {
  printf 'benchmark stopped: prefs_harness %s failed\n%s\n' "$1" "$(grep -v '^QStandardPaths\|raise()' "$data/prefs.err")" >&2
  exit 1
}
# the seconds: both steps in turn on one loaded pair, in three processes
ft=() tt=()
for _ in 1 2 3; do
  steps=$("$harness" alternate "$data/p1m.a" "$data/p1m.b" "$runs" 2>"$data/prefs.err") || failed alternate
  while read -r how t; do
    if [ "$how" = form ]; then ft+=("$t"); else tt+=("$t"); fi
  done <<<"$steps"
done
# the peak memory: one step per process, the two alternated
fm=() tm=()
for _ in $(seq "$runs"); do
  out=$("$harness" compare "$data/p1m.a" "$data/p1m.b" form 2>"$data/prefs.err") || failed "compare form"
  read -r _ m _ <<<"$out"
  fm+=("$m")
  out=$("$harness" compare "$data/p1m.a" "$data/p1m.b" tool9 2>"$data/prefs.err") || failed "compare tool9"
  read -r _ m _ <<<"$out"
  tm+=("$m")
done
printf '%-44s %12s %12s %12s   (%s steps and %s runs each, alternated)\n' case min median max "${#ft[@]}" "$runs"
row "compare 1M lines: form, seconds" "${ft[@]}"; f=$last_median
row "compare 1M lines: Tool9, seconds" "${tt[@]}"; t=$last_median
printf '%-44s %12.3f   (target 1.05)\n' "  ratio of the medians" "$(echo "$f / $t" | bc -l)"
row "compare 1M lines: form, peak KB" "${fm[@]}"; f=$last_median
row "compare 1M lines: Tool9, peak KB" "${tm[@]}"; t=$last_median
printf '%-44s %12.3f   (target 1.02)\n' "  ratio of the medians" "$(echo "$f / $t" | bc -l)"

o1m=() o100k=() o100=()
for _ in $(seq "$runs"); do
  o1m+=("$("$harness" open "$data/p1m.a" "$data/p1m.b" 2>/dev/null)")
  o100k+=("$("$harness" open "$data/p100k.a" "$data/p100k.b" 2>/dev/null)")
  o100+=("$("$harness" open "$data/p100.a" "$data/p100.b" 2>/dev/null)")
done
row "open the form, 1M pair, best-of seconds" "${o1m[@]}"; a=$last_median
row "open the form, 100k pair, best-of seconds" "${o100k[@]}"; k=$last_median
row "open the form, 100 pair, best-of seconds" "${o100[@]}"; b=$last_median
printf '%-44s %12.3f   (target 1.2)\n' "  ratio 1M / 100" "$(echo "$a / $b" | bc -l)"
printf '%-44s %12.3f\n' "  ratio 100k / 100" "$(echo "$k / $b" | bc -l)"
rm -f "$data/prefs.err"
