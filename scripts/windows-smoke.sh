#!/usr/bin/env bash
# The Windows zip under Wine, against the Linux build: unpacked into an empty folder in a
# fresh Wine prefix (so a library found only on this machine shows), it must print the same
# version, dump every INI of tests/data as the Linux build does, write the same bytes with
# --set and --output, and show its main window and the World Boundaries window inside the
# screen, at 100 % and at 150 % (screenshots in the output folder).
#
# scripts/windows-smoke.sh ZIP NATIVE_BUILD   (scripts/build-windows.sh runs it)
# Everything goes under build-windows/smoke/. Exits non-zero naming the check that failed.
set -uo pipefail
[ $# -eq 2 ] || { echo "usage: scripts/windows-smoke.sh ZIP NATIVE_BUILD" >&2; exit 2; }
cd "$(dirname "$0")/.." || exit 1
ROOT=$PWD
ZIP=$(realpath "$1")
LINUX=$(realpath "$2")/bin/brindle
OUT=$ROOT/build-windows/smoke
PREFIX=$OUT/prefix
# shellcheck source=scripts/xvfb.sh
source scripts/xvfb.sh
CHECK="start"
failures=0

fail() {
    echo "windows-smoke: FAILED at '$CHECK'${1:+: $1}" >&2
    exit 1
}
# A difference from the Linux build is counted and shown; the run goes on to show the rest.
differs() {
    echo "windows-smoke: DIFFERS at '$CHECK': $1" >&2
    failures=$((failures + 1))
}
stop_wine() {
    WINEPREFIX=$PREFIX wineserver -k >/dev/null 2>&1
    WINEPREFIX=$PREFIX wineserver -w >/dev/null 2>&1
}
cleanup() {
    stop_wine
    brindle_stop_xvfb
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Displays from 151 on (scripts/wine-e2e.sh starts at 121); -noreset: the root window's
# properties outlive the client that set them.
start_xvfb() {
    brindle_start_xvfb 151 199 "$1x24" "$OUT/xvfb-$1.log" -noreset
}

rm -rf "$OUT"
mkdir -p "$OUT/runtime"
# The Linux build's Qt wants a runtime folder, and says so on stderr when it has none.
chmod 700 "$OUT/runtime"
export XDG_RUNTIME_DIR=$OUT/runtime
export WINEPREFIX=$PREFIX WINEARCH=win64 WINEDEBUG=-all
# Wine hands a variable WINEQT_X to the program as QT_X and keeps QT_X from it; none is set
# here, so the program sees what a Windows user's would.
while IFS= read -r name; do unset "$name"; done < <(env | sed -n 's/^\(\(WINE\)\{0,1\}QT_[A-Z_]*\)=.*/\1/p')

CHECK="wine prefix"
start_xvfb 1280x1024 || fail "no X server could be started"
# No Mono or Gecko: nothing here needs them, and their installers would wait for a click.
WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init >"$OUT/wineboot.log" 2>&1 ||
    fail "wineboot --init failed (see $OUT/wineboot.log)"
# Windows draws its own window frames, has Arial and smooths text with ClearType: Wine draws
# frames when the X11 driver does not hand windows to a window manager, Liberation stands in
# for the fonts it lacks, and ClearType is set as Windows sets it (without it the one-pixel
# stem of an 8-point "I" falls between pixels and is not drawn).
cat >"$OUT/settings.reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Control Panel\Desktop]
"FontSmoothing"="2"
"FontSmoothingType"=dword:00000002
"FontSmoothingGamma"=dword:00000578

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"
EOF
wine regedit /S "$(winepath -w "$OUT/settings.reg")" >>"$OUT/wineboot.log" 2>&1 ||
    fail "the prefix's settings could not be written"
# Windows has Marlett (the caption buttons) and Tahoma in its font folder; Wine's own copies.
cp /usr/share/wine/fonts/marlett.ttf /usr/share/wine/fonts/tahoma*.ttf \
    "$PREFIX/drive_c/windows/Fonts/" || fail "Wine's fonts are missing (fonts-wine)"

CHECK="unpack"
mkdir "$OUT/unpacked"
unzip -q "$ZIP" -d "$OUT/unpacked" || fail "unzip failed"
APP=$(dirname "$(find "$OUT/unpacked" -name brindle.exe | head -n1)")
[ -f "$APP/brindle.exe" ] || fail "no brindle.exe in $ZIP"
echo "unpacked $(find "$APP" -type f | wc -l) files into an empty folder"

# run NAME EXE ARGS...: the program's output in NAME.out and NAME.err, its exit code in NAME.rc.
run() {
    local name=$1
    shift
    "$@" >"$name.out" 2>"$name.err"
    echo $? >"$name.rc"
}

CHECK="--version"
run "$OUT/version-linux" "$LINUX" --version
for exe in brindle brindle-cli; do
    run "$OUT/version-$exe" wine "$APP/$exe.exe" --version
    cmp -s "$OUT/version-linux.out" "$OUT/version-$exe.out" &&
        cmp -s "$OUT/version-linux.rc" "$OUT/version-$exe.rc" ||
        differs "$exe.exe --version printed '$(cat "$OUT/version-$exe.out")' (exit $(cat "$OUT/version-$exe.rc")), Linux '$(cat "$OUT/version-linux.out")'"
done
echo "--version: $(cat "$OUT/version-brindle.out")"

# The program's resources: the icon (types 3 and 14) and the version (16), read from the
# file's resource directory; the version's text is the Linux build's.
CHECK="icon and version resource"
resources() {
    python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", data, 0x3C)[0]
sections, optional = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
table = pe + 24 + optional
for i in range(sections):
    name, _, address, _, offset = struct.unpack_from("<8sIIII", data, table + 40 * i)
    if name.rstrip(b"\0") == b".rsrc":
        named, ids = struct.unpack_from("<HH", data, offset + 12)
        for e in range(named + ids):
            kind = struct.unpack_from("<I", data, offset + 16 + 8 * e)[0]
            if not kind & 0x80000000:
                print(kind)
PY
}
for exe in brindle brindle-cli; do
    kinds=$(resources "$APP/$exe.exe" | sort -n | tr '\n' ' ')
    [ "$kinds" = "3 14 16 " ] || differs "$exe.exe has the resources '$kinds', not an icon and a version"
    strings -el "$APP/$exe.exe" | grep -qxF "$(sed 's/^brindle //' "$OUT/version-linux.out")" ||
        differs "$exe.exe's version resource does not name the version"
done
echo "resources of brindle.exe: $(resources "$APP/brindle.exe" | tr '\n' ' ')(icon, icon group, version)"

# Started from a console: cmd.exe on Wine's console, which a terminal gives it. The console
# draws with escape sequences (a blank may come as a cursor move), so the text is compared
# without them and without blanks.
CHECK="--version from a console"
(cd "$APP" && script -qec "wine cmd /c brindle.exe --version" "$OUT/console.txt" \
    >/dev/null 2>&1 </dev/null)
sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$OUT/console.txt" | tr -d ' \r' |
    grep -qxF "$(tr -d ' ' <"$OUT/version-linux.out")" ||
    differs "brindle.exe --version printed nothing on the console it was started from"

CHECK="--help and a wrong option"
run "$OUT/help" wine "$APP/brindle.exe" --help
[ "$(cat "$OUT/help.rc")" = 0 ] && grep -q -- "--dump" "$OUT/help.out" ||
    differs "--help gave exit $(cat "$OUT/help.rc") and no option list"
run "$OUT/wrong-linux" "$LINUX" --no-such-option
run "$OUT/wrong-windows" wine "$APP/brindle.exe" --no-such-option
cmp -s "$OUT/wrong-linux.rc" "$OUT/wrong-windows.rc" &&
    cmp -s "$OUT/wrong-linux.err" "$OUT/wrong-windows.err" ||
    differs "a wrong option: '$(cat "$OUT/wrong-windows.err")' (exit $(cat "$OUT/wrong-windows.rc")), Linux '$(cat "$OUT/wrong-linux.err")' (exit $(cat "$OUT/wrong-linux.rc"))"

# The dump's log names the time of day, which two runs need not share.
untimed() { sed 's/[0-9][0-9]:[0-9][0-9]:[0-9][0-9]/TIME/g' "$1"; }

CHECK="--dump"
dumps=0
for input in tests/data/*/input.ini; do
    case=$(basename "$(dirname "$input")")
    work=$OUT/dump/$case
    mkdir -p "$work"
    cp "$input" "$work/input.ini"
    (cd "$work" && run linux "$LINUX" --dump input.ini &&
        run windows wine "$APP/brindle.exe" --dump input.ini)
    if cmp -s "$work/linux.rc" "$work/windows.rc" &&
        cmp -s <(untimed "$work/linux.out") <(untimed "$work/windows.out"); then
        dumps=$((dumps + 1))
    else
        differs "$case: $(cmp <(untimed "$work/linux.out") <(untimed "$work/windows.out") 2>&1 | head -n1) (exit $(cat "$work/windows.rc"), Linux $(cat "$work/linux.rc"))"
    fi
done
# The console twin gives the same dump.
(cd "$OUT/dump/basic" && run cli wine "$APP/brindle-cli.exe" --dump input.ini)
cmp -s "$OUT/dump/basic/linux.rc" "$OUT/dump/basic/cli.rc" &&
    cmp -s <(untimed "$OUT/dump/basic/linux.out") <(untimed "$OUT/dump/basic/cli.out") ||
    differs "brindle-cli.exe --dump differs from the Linux build's"
echo "--dump: $dumps of $(find tests/data -name input.ini | wc -l) dumps the same as Linux's"

# A path in a message reads as Windows writes paths; the system's reason is its own.
CHECK="paths in messages"
(cd "$OUT/dump/basic" && run missing-linux "$LINUX" --dump sub/none.ini &&
    run missing-windows wine "$APP/brindle.exe" --dump sub/none.ini)
cmp -s "$OUT/dump/basic/missing-linux.rc" "$OUT/dump/basic/missing-windows.rc" &&
    grep -qF 'cannot read sub\none.ini: ' "$OUT/dump/basic/missing-windows.err" ||
    differs "a missing file: '$(cat "$OUT/dump/basic/missing-windows.err")' (exit $(cat "$OUT/dump/basic/missing-windows.rc")), Linux '$(cat "$OUT/dump/basic/missing-linux.err")'"
echo "a missing file: $(cat "$OUT/dump/basic/missing-windows.err")"

# Each edit once in place (the safe save and its .bak) and once into another file; the Linux
# and the Windows side each work on their own copy.
CHECK="--set and --output"
edits=0
edit_case() {
    local label=$1 input=$2
    shift 2
    local side
    for side in linux windows; do
        mkdir -p "$OUT/edit/$label/$side"
        cp "$input" "$OUT/edit/$label/$side/input.ini"
    done
    (cd "$OUT/edit/$label/linux" && run result "$LINUX" "$@" input.ini)
    (cd "$OUT/edit/$label/windows" && run result wine "$APP/brindle.exe" "$@" input.ini)
    local file same=1
    for file in result.rc result.err input.ini input.ini.bak out.ini gap-é.ini; do
        [ -e "$OUT/edit/$label/linux/$file" ] || [ -e "$OUT/edit/$label/windows/$file" ] || continue
        cmp -s "$OUT/edit/$label/linux/$file" "$OUT/edit/$label/windows/$file" || {
            same=0
            differs "$label: $file is not the same as Linux's"
        }
    done
    [ "$same" = 1 ] && edits=$((edits + 1))
}
steps=(--set MaxPlayers=20 --set "GameName=\"Smoke Test\"" --add-class
    "0 24 -380.0 -540.0 17.2 90 17 150 0 0 0 0" --delete class.1 --set class.1.team=0)
for input in tests/data/basic/input.ini tests/data/lf-endings/input.ini \
    tests/data/teams-with-gap/input.ini; do
    case=$(basename "$(dirname "$input")")
    edit_case "$case-in-place" "$input" "${steps[@]}"
    edit_case "$case-output" "$input" "${steps[@]}" --output out.ini
done
edit_case "refused" tests/data/basic/input.ini --set NoSuchKey=1
# A name and a value beyond ASCII: the value keeps its bytes, the name is the same file.
edit_case "non-ascii" tests/data/basic/input.ini --set "GameName=\"Café\"" --output "gap-é.ini"
[ -f "$OUT/edit/non-ascii/windows/gap-é.ini" ] || differs "no file gap-é.ini was written"
echo "--set/--output: $edits edits wrote the same bytes as Linux's"

# The windows: both on screen, inside the work area, the map beside the main window where
# there is room. A panel is the part of the screen the work area leaves out, as Windows' task
# bar is: Wine takes the work area from the root window's _NET_WORKAREA.
CHECK="windows"
mkdir -p "$OUT/window/game"
echo stand-in >"$OUT/window/game/gta-vc.exe"
cp tests/data/basic/input.ini "$OUT/window/input.ini"
# geometry ID: "x y width height" of the X window, which with Wine's own frames is the frame.
geometry() {
    xdotool getwindowgeometry --shell "$1" |
        awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
}
# window_check SIZE DPI NAME [WORK_X WORK_Y WORK_WIDTH WORK_HEIGHT]
window_check() {
    local size=$1 dpi=$2 label=$3
    local sw=${size%x*} sh=${size#*x}
    local ax=${4:-0} ay=${5:-0} aw=${6:-$sw} ah=${7:-$sh}
    stop_wine
    brindle_stop_xvfb
    start_xvfb "$size" || fail "no X server could be started"
    if [ $# -gt 3 ]; then
        xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED _NET_WORKAREA &&
            xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "$ax, $ay, $aw, $ah" ||
            fail "the work area could not be set"
    fi
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >>"$OUT/window/reg.log" 2>&1 || fail "LogPixels could not be set"
    (cd "$OUT/window" && exec wine "$APP/brindle.exe" --game-dir game input.ini \
        >"$OUT/window/run-$label.log" 2>&1) &
    disown # ended with the prefix's Wine server, not reported as killed
    local main="" map="" _
    for _ in $(seq 60); do
        main=$(xdotool search --onlyvisible --name "^input\.ini" 2>/dev/null | head -n1)
        map=$(xdotool search --onlyvisible --name "^World Boundaries$" 2>/dev/null | head -n1)
        [ -n "$main" ] && [ -n "$map" ] && break
        sleep 0.5
    done
    [ -n "$main" ] && [ -n "$map" ] ||
        fail "$label: the main window or the World Boundaries window did not show (see $OUT/window/run-$label.log)"
    sleep 2 # the map is placed a turn after the main window is drawn
    local mx my mw mh px py pw ph
    read -r mx my mw mh < <(geometry "$main")
    read -r px py pw ph < <(geometry "$map")
    echo "$label: on $size, work area $aw x $ah at ($ax, $ay): main window $mw x $mh at ($mx, $my), World Boundaries $pw x $ph at ($px, $py)"
    # Windows 10 and later draw no resize border left, right and below a window: Qt places
    # by the frame that shows, and so does the program. Wine draws that border, 4 pixels at
    # 100 %, so it may lie past the work area's edge by as much.
    local border=$((4 * dpi / 96)) name x y w h
    for name in main map; do
        if [ $name = main ]; then x=$mx y=$my w=$mw h=$mh; else x=$px y=$py w=$pw h=$ph; fi
        [ $((x + border)) -ge "$ax" ] && [ "$y" -ge "$ay" ] &&
            [ $((x + w - border)) -le $((ax + aw)) ] && [ $((y + h - border)) -le $((ay + ah)) ] ||
            differs "$label: the $name window leaves the work area"
    done
    if [ $((mw + pw - 2 * border)) -le "$aw" ] &&
        ! [ $((mx + mw - border)) -le $((px + border)) ] &&
        ! [ $((px + pw - border)) -le $((mx + border)) ]; then
        differs "$label: there is room beside the main window, yet the map is not beside it"
    fi
    import -window root "$OUT/window-$label.png"
    echo "screenshot: $OUT/window-$label.png"
    stop_wine
}
window_check 1280x1024 96 100
window_check 1280x760 96 100-panel-above 0 40 1280 720
window_check 1920x1080 144 150
window_check 1920x1200 144 150-panel-below 0 0 1920 1140

CHECK="done"
if [ "$failures" -gt 0 ]; then
    echo "windows-smoke: $failures difference(s) from the Linux build" >&2
    exit 1
fi
echo "windows-smoke: the zip runs under Wine as the Linux build does"
