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
