#!/usr/bin/env bash
# Installs a built tree into a scratch folder as a package would, runs the installed program
# (version, a dump, the window) and builds the Debian package; fails when something expected
# is missing. Usage: scripts/install-check.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "install-check: $*" >&2
  exit 1
}

stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
program="$stage/usr/bin/brindle"
data="$stage/usr/share/brindle"
for path in "$program" "$data/peds.txt" "$data/weapons.txt" \
  "$stage/usr/share/applications/brindle.desktop" \
  "$stage/usr/share/icons/hicolor/scalable/apps/brindle.svg"; do
  [[ -s "$path" ]] || fail "not installed: ${path#"$stage"}"
done
for folder in "$data/images" "$data/images/weapons" "$data/images/vehicles"; do
  compgen -G "$folder/*.jpg" >/dev/null || fail "no pictures installed in ${folder#"$stage"}"
done
# Nothing beside the installed program: it must find its data in share/brindle.
[[ "$(ls "$stage/usr/bin")" == brindle ]] || fail "more than the program in /usr/bin"
grep -qx "Exec=brindle %f" "$stage/usr/share/applications/brindle.desktop" ||
  fail "the desktop entry does not start brindle"
grep -qx "Icon=brindle" "$stage/usr/share/applications/brindle.desktop" ||
  fail "the desktop entry does not name the icon"

# The installed program, away from the build tree.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
version="$("$program" --version)" || fail "--version failed"
[[ "$version" =~ [0-9]+\.[0-9]+\.[0-9]+ ]] || fail "--version printed: $version"
case_dir="$root/tests/data/basic"
"$program" --dump "$case_dir/input.ini" >"$work/dump.json" || fail "--dump failed"
# The dump's log names the time of day; the expected file has a fixed one.
stamp='s/[0-9][0-9]:[0-9][0-9]:[0-9][0-9]/TIME/g'
cmp -s <(sed "$stamp" "$work/dump.json") <(sed "$stamp" "$case_dir/expected.json") ||
  fail "the installed program's dump differs from $case_dir/expected.json"

# The window: started with a game folder so no prompt waits, then ended. A program that cannot
# start (a missing library or platform plugin, a crash at start-up) exits before the timeout.
mkdir -p "$work/game"
echo stand-in >"$work/game/gta-vc.exe"
rc=0
timeout 5 "$program" --game-dir "$work/game" "$case_dir/input.ini" >"$work/window.log" 2>&1 || rc=$?
if [[ $rc -ne 124 ]]; then
  cat "$work/window.log" >&2
  fail "the window ended by itself (exit $rc) instead of running until closed"
fi

# The Debian package.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb="$(compgen -G "$work/package/*.deb" | head -n1)" || fail "cpack made no .deb"
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents.txt"
for path in ./usr/bin/brindle ./usr/share/brindle/peds.txt ./usr/share/brindle/weapons.txt \
  ./usr/share/applications/brindle.desktop ./usr/share/icons/hicolor/scalable/apps/brindle.svg; do
  grep -qxF "$path" "$work/contents.txt" || fail "not in the package: $path"
done
for folder in ./usr/share/brindle/images/ ./usr/share/brindle/images/weapons/ \
  ./usr/share/brindle/images/vehicles/; do
  grep -qE "^${folder//./\\.}[^/]+\.jpg$" "$work/contents.txt" || fail "no pictures in the package's $folder"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for runtime in libqt6widgets6 libqt6gui6 libqt6core6 libx11-6; do
  [[ ", $depends," == *", $runtime "* || ", $depends," == *", $runtime,"* ]] ||
    fail "the package does not depend on $runtime: $depends"
done
[[ "$depends" != *-dev* ]] || fail "the package depends on development files: $depends"
[[ "$(dpkg-deb -f "$deb" Recommends)" == *wine* ]] || fail "the package does not recommend wine"
echo "install-check: installed program and $(basename "$deb") ($(wc -l <"$work/contents.txt") entries) look whole"
