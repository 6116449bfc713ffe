#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses the installed program as a user would: a batch
# comparison through bin/kv41, its settings (the program directory's file as everyone's default, the
# user's own file over it), the window module loaded, F1 and Shift+F1 handing the help document to the
# desktop's opener, and the desktop entry.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1

fail() { echo "FAIL: $*" >&2; exit 1; }
# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local limit=$1; shift
  local end=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

tmp=$(mktemp -d /tmp/kv41-install.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
chmod 755 "$tmp"
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

# ---- layout: the program directory holds what the program uses, and nothing else
[ "$(readlink "$prefix/bin/kv41")" = "../lib/kv41/kv41" ] || fail "bin/kv41 is not the relative link"
[ "$(readlink -f "$prefix/bin/kv41")" = "$(readlink -f "$prefix/lib/kv41/kv41")" ] || fail "the link leads elsewhere"
actual=$(cd "$prefix/lib/kv41" && ls -A | tr '\n' ' ')
[ "$actual" = "kv.html kv41 kv41_window.so " ] || fail "lib/kv41 holds: $actual"
[ -x "$prefix/lib/kv41/kv41" ] || fail "the program is not executable"
[ -f "$prefix/share/icons/hicolor/48x48/apps/kv41.png" ] || fail "no 48x48 icon"
[ -f "$prefix/share/icons/hicolor/scalable/apps/kv41.svg" ] || fail "no scalable icon"

# ---- the desktop entry
entry=$prefix/share/applications/kv41.desktop
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate"
else
  echo "SKIP: desktop-file-validate is not installed (desktop-file-utils)"
fi
grep -qx 'Exec=kv41 %F' "$entry" || fail "Exec line"
grep -qx 'Name=Korvane DateienVergleich' "$entry" || fail "Name line"

# ---- a batch comparison through the link, in a work directory, under the installed settings
work=$tmp/work
mkdir -p "$work" "$tmp/config"
chmod 777 "$work" "$tmp/config"
printf 'Abc\r\nzwei\r\n' >"$work/a.txt"
printf 'abc\r\nzwei\r\n' >"$work/b.txt"
# As an ordinary user, whom the installed program directory does not belong to: root runs it as
# nobody; anyone else takes the write right away from themselves.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  chown nobody "$tmp/config"
else
  chmod a-w "$prefix/lib/kv41"
fi
batch() { # report name; prints the report's fourth line (the first difference, or the no-difference text)
  (cd "$work" && env XDG_CONFIG_HOME="$tmp/config" HOME="$tmp/config" "${as_user[@]}" \
    "$prefix/bin/kv41" a.txt b.txt "$1") || fail "batch run $1 ended with $?"
  sed -n 4p "$work/$1" | tr -d '\r'
}
chmod u+w "$prefix/lib/kv41"
printf '[FileCompareSettings]\r\nMatchCase=1\r\n' >"$prefix/lib/kv41/KV.INI"
[ "$(id -u)" -eq 0 ] || chmod a-w "$prefix/lib/kv41"
head=$(cd "$work" && "${as_user[@]}" "$prefix/bin/kv41" a.txt b.txt first.txt && sed -n 1,2p first.txt | tr -d '\r' | tr '\n' '|')
[ "$head" = "Korvane for Windows V4.1|Vergleiche $work/a.txt mit $work/b.txt|" ] || fail "report head: $head"
[ "$(batch shared.txt)" = "Vergleiche Zeile 1" ] || fail "the program directory's KV.INI was not read"
mkdir -p "$tmp/config/kv41"
printf '[FileCompareSettings]\r\nMatchCase=0\r\n' >"$tmp/config/kv41/KV.INI"
chmod -R a+rwX "$tmp/config"
case "$(batch own.txt)" in
  "Keine Differenzen gefunden"*) ;;
  *) fail "the user's own KV.INI did not win" ;;
esac
[ -z "$(ls "$tmp/config/kv41" | grep -v '^KV.INI$')" ] || fail "a batch run wrote settings"
chmod u+w "$prefix/lib/kv41"
rm -f "$prefix/lib/kv41/KV.INI"

# ---- the window module, loaded by the installed program (offscreen)
XDG_CONFIG_HOME=$tmp/config QT_QPA_PLATFORM=offscreen "$prefix/bin/kv41" >"$tmp/offscreen.log" 2>&1 &
pid=$!
pids+=("$pid")
module_loaded() { grep -q "$prefix/lib/kv41/kv41_window.so" "/proc/$pid/maps" 2>/dev/null; }
wait_for 30 module_loaded || fail "the window module was not loaded: $(cat "$tmp/offscreen.log")"
kill -0 "$pid" 2>/dev/null || fail "the window ended: $(cat "$tmp/offscreen.log")"
kill "$pid"
wait "$pid" 2>/dev/null || true

# ---- help through the desktop's opener, in a real window on a virtual display
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
  echo "SKIP: the help keys need xvfb-run and xdotool"
  exit 0
fi
mkdir -p "$tmp/stub"
cat >"$tmp/stub/xdg-open" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$tmp/opened"
EOF
chmod +x "$tmp/stub/xdg-open"
export prefix tmp
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -eu
  fail() { echo "FAIL: $*" >&2; exit 1; }
  PATH=$tmp/stub:$PATH XDG_CONFIG_HOME=$tmp/config "$prefix/bin/kv41" >"$tmp/window.log" 2>&1 &
  pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  w=$(timeout 60 xdotool search --sync --onlyvisible --name "^Korvane DateienVergleich Version 4.1\$" | head -1)
  [ -n "$w" ] || fail "no window"
  opened() { [ -f "$tmp/opened" ] && [ "$(wc -l <"$tmp/opened")" -ge "$1" ]; }
  press() { # key, number of documents opened afterwards
    xdotool windowfocus --sync "$w" key "$1"
    for i in $(seq 300); do opened "$2" && return 0; sleep 0.1; done
    fail "$1 opened nothing: $(cat "$tmp/window.log")"
  }
  press F1 1
  press shift+F1 2
  xdotool windowfocus --sync "$w" key ctrl+F4
  for i in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  ! kill -0 $pid 2>/dev/null || fail "Ctrl+F4 did not end the program"
'
expected="file://$prefix/lib/kv41/kv.html|file://$prefix/lib/kv41/kv.html#1|"
[ "$(tr '\n' '|' <"$tmp/opened")" = "$expected" ] || fail "opened: $(cat "$tmp/opened")"
# the first exit without any settings file leaves the defaults where the settings are in force
if [ -w "$prefix/lib/kv41" ]; then ini=$prefix/lib/kv41/KV.INI; else ini=$tmp/config/kv41/KV.INI; fi
grep -q '^\[DirCompareSettings\]' "$ini" || fail "no defaults file at $ini"
echo "install test passed"
