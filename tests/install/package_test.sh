#!/usr/bin/env bash
# Builds the Debian package from the build and checks its files and control fields, then installs it
# into a private tree, runs the batch comparison from there and removes it again. Skipped (exit 77) where the Debian tools are missing.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in dpkg-deb dpkg-shlibdeps cpack; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (dpkg-dev)"; exit 77; }
done

tmp=$(mktemp -d /tmp/kv41-package.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$tmp/cpack.log")"
deb=$(ls "$tmp"/*.deb)
[ "$(basename "$deb")" = "kv41_4.1_$(dpkg --print-architecture).deb" ] || fail "package name $deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kv41 ] || fail "Package: $(field Package)"
[ "$(field Version)" = 4.1 ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture"
depends=$(field Depends)
# named by hand, and found by shlibdeps in what the program and its module link
for dep in qt6-translations-l10n qt6-qpa-plugins "libqt6widgets6 (>=" "libqt6core6 (>=" "libc6 (>="; do
  case "$depends" in *"$dep"*) ;; *) fail "Depends lacks $dep: $depends" ;; esac
done
description=$(field Description)
case "$description" in
  "Dateien und Verzeichnisse vergleichen / compare files and directories side by side"*) ;;
  *) fail "Description: $description" ;;
esac
grep -q "vergleicht zwei Textdateien" <<<"$description" || fail "no German description"
grep -q "compares two text files" <<<"$description" || fail "no English description"

# Every file of the package, and the link (tar lists it with its target).
listing=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' | sort)
expected=$(sort <<'EOF'
./usr/bin/kv41 -> ../lib/kv41/kv41
./usr/lib/kv41/kv.html
./usr/lib/kv41/kv41
./usr/lib/kv41/kv41_window.so
./usr/share/applications/kv41.desktop
./usr/share/icons/hicolor/128x128/apps/kv41.png
./usr/share/icons/hicolor/16x16/apps/kv41.png
./usr/share/icons/hicolor/256x256/apps/kv41.png
./usr/share/icons/hicolor/32x32/apps/kv41.png
./usr/share/icons/hicolor/48x48/apps/kv41.png
./usr/share/icons/hicolor/64x64/apps/kv41.png
./usr/share/icons/hicolor/scalable/apps/kv41.svg
EOF
)
[ "$listing" = "$expected" ] || fail "files of the package:
$listing"

# Installed by dpkg into a tree and a package database of the test's own (the Qt packages are those
# of this machine): the link finds the program, the program runs; removing the package leaves nothing.
mkdir -p "$tmp/admin/updates" "$tmp/admin/info" "$tmp/root"
touch "$tmp/admin/status" "$tmp/admin/available"
dpkg_here() { dpkg --admindir="$tmp/admin" --instdir="$tmp/root" --force-not-root --force-script-chrootless "$@"; }
dpkg_here --force-depends -i "$deb" >"$tmp/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$tmp/dpkg.log")"
printf 'a\r\nb\r\n' >"$tmp/a.txt"
printf 'a\r\nc\r\n' >"$tmp/b.txt"
XDG_CONFIG_HOME=$tmp/config "$tmp/root/usr/bin/kv41" "$tmp/a.txt" "$tmp/b.txt" "$tmp/report.txt" ||
  fail "the packaged program's batch run ended with $?"
[ "$(sed -n 4p "$tmp/report.txt" | tr -d '\r')" = "Vergleiche Zeile 2" ] || fail "report: $(cat "$tmp/report.txt")"
dpkg_here -r kv41 >"$tmp/dpkg.log" 2>&1 || fail "dpkg -r: $(cat "$tmp/dpkg.log")"
left=$(find "$tmp/root" -mindepth 1)
[ -z "$left" ] || fail "dpkg -r left: $left"
echo "package test passed"
