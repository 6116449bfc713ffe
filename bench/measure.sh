# Measuring helpers for the benchmark scripts (sourced, not run): set `runs` and `report` first.

# median wall seconds of a command over $runs runs; $report is removed before each run
wall() {
  local t=()
  for _ in $(seq "$runs"); do
    rm -f "$report"
    local s e
    s=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    e=$(date +%s%N)
    t+=($(( (e - s) / 1000 )))
  done
  printf '%s\n' "${t[@]}" | sort -n | awk '{v[NR]=$1} END {printf "%.4f", v[int((NR+1)/2)]/1e6}'
}

# peak resident memory in KB of a program (not a shell function); $report is removed first
peak() {
  local rss
  rss=$(mktemp)
  rm -f "$report"
  /usr/bin/time -f '%M' -o "$rss" "$@" >/dev/null 2>&1 || true
  tail -1 "$rss"
  rm -f "$rss"
}

# Alternates two or more commands run by run and prints minimum, median and maximum wall seconds of
# each, so that a slow mode of one shows and the machine's noise falls on all alike.
#   alternate RUNS "label1" "command 1" "label2" "command 2" ...
# Each command is a shell string; $report is removed before every run. The minimums, medians and
# maximums are left in the arrays alt_min, alt_median and alt_max (same order), for the caller's ratios.
alternate() {
  local n=$1; shift
  local labels=() cmds=()
  while [ $# -ge 2 ]; do labels+=("$1"); cmds+=("$2"); shift 2; done
  local k=${#cmds[@]} i r
  local -a times
  for ((r = 0; r < n; r++)); do
    for ((i = 0; i < k; i++)); do
      rm -f "${report:-/nonexistent}"
      local s e
      s=$(date +%s%N)
      bash -c "${cmds[$i]}" >/dev/null 2>&1 || true
      e=$(date +%s%N)
      times[$((i * n + r))]=$(( (e - s) / 1000 ))
    done
  done
  alt_min=() alt_median=() alt_max=()
  printf '%-34s %9s %9s %9s\n' "wall seconds ($n runs, alternated)" min median max
  for ((i = 0; i < k; i++)); do
    local stats
    stats=$(for ((r = 0; r < n; r++)); do echo "${times[$((i * n + r))]}"; done | sort -n |
      awk '{v[NR]=$1} END {printf "%.4f %.4f %.4f", v[1]/1e6, v[int((NR+1)/2)]/1e6, v[NR]/1e6}')
    read -r mn md mx <<<"$stats"
    alt_min+=("$mn") alt_median+=("$md") alt_max+=("$mx")
    printf '%-34s %9s %9s %9s\n' "${labels[$i]}" "$mn" "$md" "$mx"
  done
}
