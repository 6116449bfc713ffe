#!/usr/bin/env bash
# Find and replace benchmark. "Alle ersetzen" in the main window (from the click to the count
# message, measured inside the program) against sed on the same file; "&Finden" from row 1 to the
# only hit in the last row against grep -n (whole process). Prints minimum, median and maximum of
# runs alternated with the reference, the ratios of the medians, and the memory growth.
set -euo pipefail
build=${1:-build-bench}
harness="$build/bench/find_harness"
here=$(cd "$(dirname "$0")" && pwd)
data="$here/data"
runs=${RUNS:-7}
mkdir -p "$data"
export QT_QPA_PLATFORM=offscreen
. "$here/measure.sh"

# lines of about 40 characters with one or two hits of "und", CR LF ends
gen_und() {
  awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++) {
      if (i % 2) printf "%08d der Hund lief weit, qwertz asd\r\n", i
      else printf "%08d der Hund und die Katze, qwe\r\n", i } }' >"$2"
}
[ -s "$data/und1m.txt" ] || gen_und 1000000 "$data/und1m.txt"
[ -s "$data/und100k.txt" ] || gen_und 100000 "$data/und100k.txt"
[ -s "$data/long700k.txt" ] ||
  awk 'BEGIN { for (i = 0; i < 100000; i++) printf "ab und "; printf "\r\n" }' >"$data/long700k.txt"
[ -s "$data/short100k.txt" ] ||
  awk 'BEGIN { for (i = 0; i < 100000; i++) printf "ab und \r\n" }' >"$data/short100k.txt"
[ -s "$data/needle1m.txt" ] ||
  awk 'BEGIN { for (i = 1; i < 1000000; i++) printf "%08d der Hase lief weit, qwertz asdfgh\r\n", i
               printf "%08d der Hase fand eine Nadel im Heu\r\n", 1000000 }' >"$data/needle1m.txt"

ratio() { echo "$1 / $2" | bc -l | xargs printf '%.3f'; }

# the harness's own time (first field) of one run, for the alternation
h_replace() { "$harness" replace "$1" und UND "$data/saved.txt" | awk '{print $1}'; }

echo "-- Alle ersetzen: und -> UND"
stats() { sort -n | awk '{v[NR]=$1} END {printf "%.4f %.4f %.4f\n", v[1], v[int((NR+1)/2)], v[NR]}'; }
declare -A med
for f in und1m und100k long700k short100k; do
  ht=() st=()
  for _ in $(seq "$runs"); do
    ht+=("$(h_replace "$data/$f.txt")")
    s=$(date +%s%N); sed 's/und/UND/g' "$data/$f.txt" >"$data/sed.txt"; e=$(date +%s%N)
    st+=("$(echo "($e - $s) / 1000000000" | bc -l)")
  done
  read -r hmin hmed hmax < <(printf '%s\n' "${ht[@]}" | stats)
  read -r smin smed smax < <(printf '%s\n' "${st[@]}" | stats)
  read -r _ growth count < <("$harness" replace "$data/$f.txt" und UND "$data/saved.txt")
  size=$(($(stat -c %s "$data/$f.txt") / 1024))
  same=$(cmp -s "$data/saved.txt" "$data/sed.txt" && echo equal || echo DIFFERENT)
  med[$f]=$hmed
  printf '%-10s window %s/%s/%s s  sed %s/%s/%s s  ratio %s  growth %s KB (%s x file)  %s, saved %s sed\n' \
    "$f" "$hmin" "$hmed" "$hmax" "$smin" "$smed" "$smax" "$(ratio "$hmed" "$smed")" "$growth" \
    "$(ratio "$growth" "$size")" "$count" "$same"
done
printf 'growth 1M / 100k lines: %s (target 11)\n' "$(ratio "${med[und1m]}" "${med[und100k]}")"
printf 'one long line / short lines: %s (target 2)\n' "$(ratio "${med[long700k]}" "${med[short100k]}")"

echo "-- Alle ersetzen in one long line against as many short lines, alternated run by run"
[ -s "$data/long350k.txt" ] ||
  awk 'BEGIN { for (i = 0; i < 50000; i++) printf "ab und "; printf "\r\n" }' >"$data/long350k.txt"
[ -s "$data/short50k.txt" ] ||
  awk 'BEGIN { for (i = 0; i < 50000; i++) printf "ab und \r\n" }' >"$data/short50k.txt"
for pair in "long350k short50k" "long700k short100k"; do
  read -r long short <<<"$pair"
  lt=() st=() lg=() sg=()
  for _ in $(seq "$runs"); do
    read -r t g _ < <("$harness" replace "$data/$long.txt" und UND "$data/saved.txt")
    lt+=("$t") lg+=("$g")
    read -r t g _ < <("$harness" replace "$data/$short.txt" und UND "$data/saved.txt")
    st+=("$t") sg+=("$g")
  done
  read -r lmin lmed lmax < <(printf '%s\n' "${lt[@]}" | stats)
  read -r smin smed smax < <(printf '%s\n' "${st[@]}" | stats)
  read -r gmin gmed gmax < <(printf '%s\n' "${lg[@]}" | stats)
  line=$(($(stat -c %s "$data/$long.txt") / 1024))
  printf '%-9s %s/%s/%s s  %-10s %s/%s/%s s  time ratio min/median/max %s/%s/%s (target 2)\n' "$long" \
    "$lmin" "$lmed" "$lmax" "$short" "$smin" "$smed" "$smax" "$(ratio "$lmin" "$smin")" \
    "$(ratio "$lmed" "$smed")" "$(ratio "$lmax" "$smax")"
  printf '%-9s growth %.0f/%.0f/%.0f KB = %s/%s/%s x the line (target 4)\n' "$long" "$gmin" "$gmed" "$gmax" \
    "$(ratio "$gmin" "$line")" "$(ratio "$gmed" "$line")" "$(ratio "$gmax" "$line")"
done

echo "-- Finden: the only hit in the last of 1,000,000 rows"
for opt in "" i w; do
  case $opt in
    "") word=Nadel g="grep -n" ;;
    i) word=nadel g="grep -i -n" ;;
    w) word=Nadel g="grep -w -n" ;;
  esac
  ht=() gt=()
  for _ in $(seq "$runs"); do
    read -r t row < <("$harness" find "$data/needle1m.txt" "$word" $opt)
    ht+=("$t")
    s=$(date +%s%N); $g "$word" "$data/needle1m.txt" >/dev/null; e=$(date +%s%N)
    gt+=("$(echo "($e - $s) / 1000000000" | bc -l)")
  done
  read -r hmin hmed hmax < <(printf '%s\n' "${ht[@]}" | stats)
  read -r gmin gmed gmax < <(printf '%s\n' "${gt[@]}" | stats)
  printf '%-12s window %s/%s/%s s  %s %s/%s/%s s  ratio %s  (row %s)\n' "find ${opt:-plain}" "$hmin" "$hmed" \
    "$hmax" "$g" "$gmin" "$gmed" "$gmax" "$(ratio "$hmed" "$gmed")" "$row"
done
rm -f "$data/saved.txt" "$data/sed.txt"
