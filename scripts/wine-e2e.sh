#!/usr/bin/env bash
# The game link against a real process: the stand-in game (tests/standin) runs under Wine and
# is started, found, attached, written and closed by the product's own code, once from the
# Win32 build (itself run by Wine) and once from the Linux build. Each side then runs the
# launcher's scenarios (ShowMe Ingame, the map window's closing, a restart, the launch's
# failures) with a user's own d3d8.dll in the game folder, which must be back byte for byte
# after each, with nothing of the program's left and no started game running.
#
# Installs what is missing, makes a fresh Wine prefix, starts its own X server, builds both
# sides, runs both tests and stops what it started. Exits non-zero naming the step that
# failed.
#
# Everything goes under build/: wine-win (MinGW build), wine-linux (native build),
# wine-prefix (the Wine prefix) and wine-e2e-logs.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
ROOT=$PWD
BUILD=$ROOT/build
WIN_DIR=$BUILD/wine-win
LINUX_DIR=$BUILD/wine-linux
PREFIX=$BUILD/wine-prefix
LOGS=$BUILD/wine-e2e-logs

STEP="start"
# shellcheck source=scripts/xvfb.sh
source scripts/xvfb.sh
PREFIX_USED=""

fail() {
    echo "wine-e2e: FAILED at step '$STEP'${1:+: $1}" >&2
    exit 1
}

# Only what this script started: the X server by its process id, and the Wine server (with
# every Wine process) of this script's own prefix.
cleanup() {
    if [ -n "$PREFIX_USED" ] && command -v wineserver >/dev/null; then
        WINEPREFIX=$PREFIX wineserver -k >/dev/null 2>&1
        WINEPREFIX=$PREFIX wineserver -w >/dev/null 2>&1
    fi
    brindle_stop_xvfb
}
trap cleanup EXIT
trap 'exit 130' INT TERM

phase() {
    STEP=$1
    echo "== $STEP ($SECONDS s)"
}

# --- install -----------------------------------------------------------------------------
phase "install"
# Only the 64-bit Wine: wine32 cannot run on these machines, and the tests need none of it.
# shellcheck source=scripts/setup.sh
source scripts/setup.sh
# shellcheck disable=SC2034 # read by brindle_install_missing
BRINDLE_PACKAGES=(cmake ninja-build g++ pkg-config libx11-dev
    wine wine64 g++-mingw-w64-x86-64-posix xvfb)
brindle_install_missing || fail "apt-get could not install the packages"
mkdir -p "$LOGS"

# --- X server ----------------------------------------------------------------------------
phase "xvfb"
brindle_start_xvfb 121 199 1024x768x24 "$LOGS/xvfb.log" ||
    fail "no X server could be started (see $LOGS/xvfb.log)"
echo "display $DISPLAY"

# --- Wine prefix -------------------------------------------------------------------------
phase "wine prefix"
export WINEPREFIX=$PREFIX WINEARCH=win64 WINEDEBUG=-all
PREFIX_USED=1
wineserver -k >/dev/null 2>&1 # a server left by an interrupted run of this prefix
wineserver -w >/dev/null 2>&1
rm -rf "$PREFIX"
# No Mono or Gecko: nothing here needs them, and their installers would wait for a click.
WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init >"$LOGS/wineboot.log" 2>&1 ||
    fail "wineboot --init failed (see $LOGS/wineboot.log)"
# Unmanaged windows: no window manager stands between a close message and the game.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
    >>"$LOGS/wineboot.log" 2>&1 || fail "the X11 driver setting could not be written"

# --- builds ------------------------------------------------------------------------------
E2E_OPTIONS=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLE_WITH_UI=OFF
    -DBRINDLE_WITH_TESTS=OFF -DBRINDLE_WITH_BENCH=OFF -DBRINDLE_WERROR=ON
    "-DCMAKE_PROJECT_Brindle_INCLUDE=$ROOT/tests/wine/CMakeLists.txt")

phase "build win32"
{
    cmake -S . -B "$WIN_DIR" "${E2E_OPTIONS[@]}" \
        "-DCMAKE_TOOLCHAIN_FILE=$ROOT/cmake/mingw-w64-x86_64.cmake" &&
        cmake --build "$WIN_DIR" -j "$(nproc)" --target brindle_standin brindle_wine_e2e
} >"$LOGS/build-win32.log" 2>&1 || {
    tail -n 40 "$LOGS/build-win32.log"
    fail "the MinGW build failed (see $LOGS/build-win32.log)"
}
grep "stand-in memory:" "$LOGS/build-win32.log" | sed 's/^-- //'

phase "build linux"
{
    cmake -S . -B "$LINUX_DIR" "${E2E_OPTIONS[@]}" \
        "-DBRINDLE_STANDIN_EXE=$WIN_DIR/bin/brindle_standin.exe" &&
        cmake --build "$LINUX_DIR" -j "$(nproc)" --target brindle_wine_e2e
} >"$LOGS/build-linux.log" 2>&1 || {
    tail -n 40 "$LOGS/build-linux.log"
    fail "the Linux build failed (see $LOGS/build-linux.log)"
}

# --- the tests ---------------------------------------------------------------------------
run_side() {
    local dir=$1 log=$2
    (cd "$dir" && ctest -L wine --no-tests=error --output-on-failure --verbose) >"$log" 2>&1
    local rc=$?
    # The test's own lines, without ctest's frame.
    sed -n 's/^[0-9]*: //p' "$log" |
        grep -v "^Test command:\|^Working Directory:\|^Environment\|^Test timeout"
    grep -E "tests passed|tests failed" "$log"
    if [ $rc -ne 0 ]; then
        local why
        why=$(grep -m1 -o "FAILED at step .*" "$log")
        fail "${why:-the test did not finish (see $log)}"
    fi
}

phase "test win32"
run_side "$WIN_DIR" "$LOGS/test-win32.log"

phase "test linux"
run_side "$LINUX_DIR" "$LOGS/test-linux.log"

STEP="done"
echo "wine-e2e: both end-to-end tests passed in $SECONDS s"
