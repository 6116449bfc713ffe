#!/usr/bin/env bash
# Find and replace benchmark. "Alle ersetzen" in the main window against sed on the same file, and
# "&Finden" from row 1 to the only hit in the last row against grep -n, each whole process against
# whole process, with the window's own time (from the click to the count message or the hit) printed
# beside as such. Every run is checked: the count of hits and the saved file equal to sed's, the hit
# in row 1,000,000. Prints minimum, median and maximum of runs alternated with the reference, the
# ratios of the medians, and the memory growth.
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
report=
inner="$data/inner-find.$$"
trap 'rm -f "$run_out" "$run_err" "$inner"' EXIT
# the harness's own time (first field) of a checked run, appended to the file $inner
to_inner="awk '{print \$1}' \"\$run_out\" >>'$inner'"
inner_stats() { stats3 <"$inner"; }

echo "-- Alle ersetzen: und -> UND, whole process against sed, the window's own time (click to count message) beside"
declare -A med
for f in und1m und100k long700k short100k; do
  file="$data/$f.txt"
  hits=$(grep -o und "$file" | wc -l)
  sed 's/und/UND/g' "$file" >"$data/expected.txt"
  rm -f "$inner"
  alternate "$runs" \
    "$f window (whole process)" 0 \
    "grep -q ' $hits Treffer wurden ersetzt\$' \"\$run_out\" && cmp -s '$data/saved.txt' '$data/expected.txt' && $to_inner" \
    "rm -f '$data/saved.txt'; '$harness' replace '$file' und UND '$data/saved.txt'" \
    "$f sed (whole process)" 0 "cmp -s '$data/sed.txt' '$data/expected.txt'" \
    "rm -f '$data/sed.txt'; sed 's/und/UND/g' '$file' >'$data/sed.txt'"
  read -r imin imed imax < <(inner_stats)
  printf '%-34s %9s %9s %9s   (inside the program only)\n' "$f window, click to message" "$imin" "$imed" "$imax"
  checked_run "$f growth" 0 "grep -q ' $hits Treffer wurden ersetzt\$' \"\$run_out\"" \
    "'$harness' replace '$file' und UND '$data/saved.txt'"
  read -r _ growth _ <"$run_out"
  size=$(($(stat -c %s "$file") / 1024))
  med[$f]=$imed
  printf '%-10s window / sed, whole processes (medians) %s   growth %s KB (%s x file), %s hits, saved equal to sed\n\n' \
    "$f" "$(ratio "${alt_median[0]}" "${alt_median[1]}")" "$growth" "$(ratio "$growth" "$size")" "$hits"
done
printf 'growth 1M / 100k lines, inside the program (medians): %s (target 11)\n' "$(ratio "${med[und1m]}" "${med[und100k]}")"
printf 'one long line / short lines, inside the program (medians): %s (target 2)\n' \
  "$(ratio "${med[long700k]}" "${med[short100k]}")"

echo "-- Alle ersetzen in one long line against as many short lines, inside the program, alternated run by run"
[ -s "$data/long350k.txt" ] ||
  awk 'BEGIN { for (i = 0; i < 50000; i++) printf "ab und "; printf "\r\n" }' >"$data/long350k.txt"
[ -s "$data/short50k.txt" ] ||
  awk 'BEGIN { for (i = 0; i < 50000; i++) printf "ab und \r\n" }' >"$data/short50k.txt"
stats() { stats3 %.4f; }
for pair in "long350k short50k" "long700k short100k"; do
  read -r long short <<<"$pair"
  hits=$(grep -o und "$data/$long.txt" | wc -l)
  lt=() st=() lg=() sg=()
  for _ in $(seq "$runs"); do
    for f in "$long" "$short"; do
      checked_run "$f" 0 "grep -q ' $hits Treffer wurden ersetzt\$' \"\$run_out\"" \
        "'$harness' replace '$data/$f.txt' und UND '$data/saved.txt'"
      read -r t g _ <"$run_out"
      if [ "$f" = "$long" ]; then lt+=("$t") lg+=("$g"); else st+=("$t") sg+=("$g"); fi
    done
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

echo "-- Finden: the only hit in the last of 1,000,000 rows, whole process against grep, the window's own time beside"
for opt in "" i w; do
  case $opt in
    "") word=Nadel g="grep -n" ;;
    i) word=nadel g="grep -i -n" ;;
    w) word=Nadel g="grep -w -n" ;;
  esac
  rm -f "$inner"
  alternate "$runs" \
    "find ${opt:-plain} window (whole process)" 0 "awk '{ exit !(\$2 == 1000000) }' \"\$run_out\" && $to_inner" \
    "'$harness' find '$data/needle1m.txt' '$word' $opt" \
    "$g (whole process)" 0 "grep -q '^1000000:' \"\$run_out\"" "$g '$word' '$data/needle1m.txt'"
  read -r imin imed imax < <(inner_stats)
  printf '%-34s %9s %9s %9s   (inside the program only)\n' "find ${opt:-plain} window, click to hit" "$imin" "$imed" "$imax"
  printf 'find %s: window / %s, whole processes (medians) %s\n\n' "${opt:-plain}" "$g" \
    "$(ratio "${alt_median[0]}" "${alt_median[1]}")"
done
rm -f "$data/saved.txt" "$data/sed.txt" "$data/expected.txt"
