#!/usr/bin/env bash
# Line-command benchmark, measured inside the main window from the command to the ready state:
# block transfers into the middle of 1,000,000-line panes against the same at a tenth of every size
# (a linear transfer stays near 10x; a table shift per line would be near 100x), and Ctrl+Ins and
# Ctrl+Del on line 1 of a 1,000,000-line pane against a 1,000-line pane (best of 20 each).
# The two sizes alternate run by run; prints minimum, median and maximum and the ratio of medians.
set -euo pipefail
build=${1:-build}
harness="$build/bench/lines_harness"
runs=${RUNS:-7}
export QT_QPA_PLATFORM=offscreen

source "$(dirname "$0")/measure.sh"
stats() { stats3 %.6f; }

# compare LABEL TARGET "ARGS big" "ARGS small" [FIELD]
compare() {
  local label=$1 target=$2 big=$3 small=$4 field=${5:-1}
  local tb=() ts=()
  for _ in $(seq "$runs"); do
    tb+=("$("$harness" $big 2>/dev/null | awk -v f="$field" '{print $f}')")
    ts+=("$("$harness" $small 2>/dev/null | awk -v f="$field" '{print $f}')")
  done
  read -r bmin bmed bmax < <(printf '%s\n' "${tb[@]}" | stats)
  read -r smin smed smax < <(printf '%s\n' "${ts[@]}" | stats)
  printf '%-40s %9s %9s %9s | %9s %9s %9s | %6.2f (target %s)\n' "$label" "$bmin" "$bmed" "$bmax" \
    "$smin" "$smed" "$smax" "$(echo "$bmed / $smed" | bc -l)" "$target"
}

printf '%-40s %29s | %29s | %s\n' "case ($runs runs each, alternated)" "big: min median max" \
  "small: min median max" "ratio of medians"
compare "copy 10k into 1M, insert" "12" "transfer 1000000 10000 copy insert" "transfer 100000 1000 copy insert"
compare "copy 10k into 1M, overwrite" "12" "transfer 1000000 10000 copy overwrite" \
  "transfer 100000 1000 copy overwrite"
compare "move 100k between 1M, insert" "12" "transfer 1000000 100000 move insert" \
  "transfer 100000 10000 move insert"
compare "move 100k between 1M, overwrite" "12" "transfer 1000000 100000 move overwrite" \
  "transfer 100000 10000 move overwrite"
compare "Ctrl+Ins on line 1, 1M vs 1k, best of 20" "1.5" "key 1000000" "key 1000" 1
compare "Ctrl+Del on line 1, 1M vs 1k, best of 20" "1.5" "key 1000000" "key 1000" 2
