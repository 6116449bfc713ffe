# Measuring helpers for the benchmark scripts (sourced, not run): set `report` first (the file a kv41
# batch run writes; removed before every run so that kv41 never refuses an existing one), and
# `ref_out` where the reference command writes its output to a file: that file is removed before
# every run too, so that no run has its predecessor's output to write back (a kv41 run syncs its
# report, and the sync would write the other program's output left in the cache as well).
#
# Every run is checked: a command that ends with another exit status than the one it is expected to
# end with, or whose check says the work was not done, stops the benchmark with a message and exit
# status 1. A run that failed at once would otherwise be timed as the fastest of all.
#
# A check is a shell string run after the run; it sees the run's standard output in the file
# "$run_out" and must succeed (for example: grep -q 'Vergleiche Zeile' "$report").

run_out=$(mktemp)
run_err=$(mktemp)
export run_out run_err
trap 'rm -f "$run_out" "$run_err"' EXIT

# fail MESSAGE...: stops the benchmark
fail() {
  printf 'benchmark stopped: %s\n' "$*" >&2
  exit 1
}

# checked_run LABEL STATUS CHECK COMMAND: runs the shell string COMMAND once (output in $run_out and
# $run_err), leaves its wall microseconds in $run_us and stops the benchmark unless it ended with
# STATUS and CHECK succeeds afterwards
checked_run() {
  local label=$1 status=$2 check=$3 cmd=$4 s e rc=0
  rm -f "${report:-/nonexistent}" "${ref_out:-/nonexistent}"
  s=$(date +%s%N)
  bash -c "$cmd" >"$run_out" 2>"$run_err" || rc=$?
  e=$(date +%s%N)
  run_us=$(((e - s) / 1000))
  if [ "$rc" != "$status" ]; then
    fail "$label: exit status $rc, expected $status ($cmd)$(printf '\n%s' "$(tail -5 "$run_err")")"
  fi
  if [ -n "$check" ] && ! bash -c "$check" >/dev/null 2>&1; then
    fail "$label: the run did not do its work (check failed: $check)"
  fi
}

# stats3: minimum, median and maximum of the numbers on standard input, in the given format
stats3() {
  sort -g | awk -v f="${1:-%.4f}" '{v[NR]=$1} END {
    if (NR == 0) exit 1
    printf f " " f " " f "\n", v[1], v[int((NR+1)/2)], v[NR] }'
}

# pair LINES NAME: a pair in the file benchmark's shape (LINES lines, 1 % changed, 50 inserted) as
# "$data/NAME.a" and "$data/NAME.b", made once; the script sets $here and $data
pair() { # lines name
  if [ ! -s "$data/$2.a" ] || [ ! -s "$data/$2.b" ]; then
    awk -v n="$1" -v changed=1 -v inserts=50 -v seed=7 -v a="$data/$2.a" -v b="$data/$2.b" -f "$here/gen_files.awk"
  fi
}

# peak LABEL STATUS CHECK COMMAND: peak resident memory in KB of the shell string COMMAND (the
# largest process it runs), checked like every timed run
peak() {
  local rss
  rss=$(mktemp)
  checked_run "$1" "$2" "$3" "/usr/bin/time -f '%M' -o '$rss' bash -c $(printf '%q' "$4")"
  tail -1 "$rss"
  rm -f "$rss"
}

# Alternates two or more commands run by run and prints minimum, median and maximum wall seconds of
# each, so that a slow mode of one shows and the machine's noise falls on all alike.
#   alternate RUNS LABEL1 STATUS1 CHECK1 "COMMAND 1" LABEL2 STATUS2 CHECK2 "COMMAND 2" ...
# Each command is a shell string, run whole (start-up and output included), checked after every run
# as checked_run does. The minimums, medians and maximums are left in the arrays alt_min, alt_median
# and alt_max (same order), for the caller's ratios, and every run's microseconds in alt_us (command
# i, run r at i * RUNS + r), for ratios run by run.
alternate() {
  local n=$1
  shift
  [ "$n" -ge 7 ] || fail "alternate: at least 7 runs each, not $n"
  local labels=() statuses=() checks=() cmds=()
  while [ $# -ge 4 ]; do
    labels+=("$1") statuses+=("$2") checks+=("$3") cmds+=("$4")
    shift 4
  done
  [ $# -eq 0 ] || fail "alternate: the arguments come in fours (label, status, check, command)"
  local k=${#cmds[@]} i r
  local -a times
  alt_us=()
  for ((r = 0; r < n; r++)); do
    for ((i = 0; i < k; i++)); do
      checked_run "${labels[$i]}" "${statuses[$i]}" "${checks[$i]}" "${cmds[$i]}"
      times[$((i * n + r))]=$run_us
    done
  done
  alt_min=() alt_median=() alt_max=()
  printf '%-34s %9s %9s %9s\n' "wall seconds ($n runs, alternated)" min median max
  for ((i = 0; i < k; i++)); do
    local mn md mx
    read -r mn md mx < <(for ((r = 0; r < n; r++)); do echo "${times[$((i * n + r))]}"; done |
      awk '{print $1 / 1e6}' | stats3)
    alt_min+=("$mn") alt_median+=("$md") alt_max+=("$mx")
    printf '%-34s %9s %9s %9s\n' "${labels[$i]}" "$mn" "$md" "$mx"
  done
  alt_us=("${times[@]}")
}
