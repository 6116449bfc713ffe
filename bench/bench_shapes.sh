#!/usr/bin/env bash
# Batch comparison on the shapes where the work is not spread over a few scattered changes: identical
# files, every 10th line changed, completely different files, lines drawn from 8 repeated ones, very
# many short different lines, and one long line. Each shape at two sizes (growth), kv41 and GNU diff
# alternated run by run; every run is checked (exit status, output written). Prints minimum, median
# and maximum wall seconds, the median ratio against diff, the peak memory of both and kv41's peak
# memory against the two files' size.
#   SHAPES="same ten alldiff rep8 short long" RUNS=7 bash bench/bench_shapes.sh [build-dir]
set -euo pipefail
build=${1:-build-bench}
kv41="$build/src/kv41"
here=$(cd "$(dirname "$0")" && pwd)
data="$here/data"
runs=${RUNS:-7}
[ "$runs" -ge 7 ] || runs=7
mkdir -p "$data"
report="$data/shapes-report.txt"
source "$here/measure.sh"
ref_out="$data/shapes-diff.out"

gen() { # name: writes $data/name.a and .b once
  local n=$1
  [ -s "$data/$n.a" ] && [ -s "$data/$n.b" ] && return
  case $n in
    same*|ten*)
      local lines=${n#same}; lines=${lines#ten}
      local changed=0; [[ $n == ten* ]] && changed=10
      awk -v n="$lines" -v changed="$changed" -v inserts=0 -v seed=7 -v a="$data/$n.a" -v b="$data/$n.b" \
        -f "$here/gen_files.awk" ;;
    alldiff*)
      awk -v n="${n#alldiff}" -v a="$data/$n.a" -v b="$data/$n.b" 'BEGIN {
        for (i = 1; i <= n; i++) { printf "%08d first file line with some text\n", i > a
                                   printf "%08d other file, another text\n", i > b } }' ;;
    rep8_*)
      awk -v n="${n#rep8_}" -v a="$data/$n.a" -v b="$data/$n.b" 'BEGIN { srand(3)
        for (k = 0; k < 8; k++) L[k] = sprintf("repeated line number %d of eight, same text in both", k)
        for (i = 1; i <= n; i++) { print L[int(rand() * 8)] > a; print L[int(rand() * 8)] > b } }' ;;
    short*)
      awk -v n="${n#short}" -v a="$data/$n.a" -v b="$data/$n.b" 'BEGIN {
        for (i = 1; i <= n; i++) { printf "a%07d\n", i > a; printf "b%07d\n", i > b } }' ;;
    long*)
      local bytes=${n#long}
      head -c "$bytes" /dev/zero | tr '\0' 'x' > "$data/$n.a"
      cp "$data/$n.a" "$data/$n.b"
      printf 'y' | dd of="$data/$n.b" bs=1 seek=$((bytes / 2)) conv=notrunc 2>/dev/null ;;
  esac
}

ratio() { echo "scale=3; $1 / $2" | bc -l; }

for shape in ${SHAPES:-same ten alldiff rep8 short long}; do
  case $shape in
    same) sizes="same100000 same1000000" ;;
    ten) sizes="ten100000 ten1000000" ;;
    alldiff) sizes="alldiff100000 alldiff1000000" ;;
    rep8) sizes="rep8_100000 rep8_1000000" ;;
    short) sizes="short2000000 short20000000" ;;
    long) sizes="long100000000 long1000000000" ;;
  esac
  prev=""
  for c in $sizes; do
    gen "$c"
    a="$data/$c.a" b="$data/$c.b"
    echo "== $c"
    cat "$a" "$b" > /dev/null
    # identical files: diff ends with 0 and writes nothing; otherwise 1 and its report
    ds=1 dcheck="test -s '$data/shapes-diff.out'"
    cmp -s "$a" "$b" && ds=0 dcheck="test ! -s '$data/shapes-diff.out'"
    kcheck="grep -q '^Korvane for Windows' '$report'"
    kcmd="'$kv41' '$a' '$b' '$report'" dcmd="diff '$a' '$b' > '$data/shapes-diff.out'"
    alternate "$runs" kv41 0 "$kcheck" "$kcmd" "GNU diff" "$ds" "$dcheck" "$dcmd"
    mk=$(peak kv41 0 "$kcheck" "$kcmd")
    md=$(peak "GNU diff" "$ds" "$dcheck" "$dcmd")
    size=$(( ($(stat -c %s "$a") + $(stat -c %s "$b")) / 1024 ))
    printf '%-40s %7s\n' "time kv41 / diff (medians)" "$(ratio "${alt_median[0]}" "${alt_median[1]}")"
    printf '%-40s %7s   (%s KB / %s KB)\n' "peak memory kv41 / diff" "$(ratio "$mk" "$md")" "$mk" "$md"
    printf '%-40s %7s\n' "peak memory kv41 / both files" "$(ratio "$mk" "$size")"
    if [ -n "$prev" ]; then
      printf '%-40s %7s time, %s memory\n' "growth 10x larger (kv41)" \
        "$(ratio "${alt_median[0]}" "$prevt")" "$(ratio "$mk" "$prevm")"
    fi
    prev=$c prevt=${alt_median[0]} prevm=$mk
  done
done
rm -f "$report" "$data/shapes-diff.out"
