#!/usr/bin/env bash
# Brindle for 64-bit Windows, built on Debian 12 and proven under Wine:
#   1. Qt's own source (Debian's qt6-base, the Linux build's version) through a private apt
#      folder whose deb-src entries are derived from this machine's apt sources;
#   2. qtbase cross-built with MinGW-w64 into a cache outside the checkout, again only when its
#      configure line changes;
#   3. Brindle cross-built in build-windows/, its pictures taken from a native build;
#   4. dist/Brindle-VERSION-windows-x86_64.zip gathered;
#   5. the zip unpacked into an empty folder in a fresh Wine prefix and checked against the
#      Linux build (scripts/windows-smoke.sh).
#
# scripts/build-windows.sh [--native DIR] [--no-smoke]
#   --native DIR  a native build of Brindle (its bin/brindle and bin/images), e.g. ./test's
#                 build/; without it one is made in build-windows/native
#   --no-smoke    stop after the zip
# Environment: BRINDLE_JOBS (parallel jobs, default: the number of cores),
#   BRINDLE_CACHE (default: $XDG_CACHE_HOME/brindle or ~/.cache/brindle).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
NATIVE=""
SMOKE=1
while [ $# -gt 0 ]; do
    case $1 in
    --native) NATIVE=$(cd "$2" && pwd); shift 2 ;;
    --no-smoke) SMOKE=0; shift ;;
    *) echo "usage: scripts/build-windows.sh [--native DIR] [--no-smoke]" >&2; exit 2 ;;
    esac
done

JOBS=${BRINDLE_JOBS:-$(nproc)}
CACHE=${BRINDLE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brindle}
QT_VERSION=6.4.2
QT_PACKAGE_VERSION=6.4.2+dfsg-10
QT_PREFIX=$CACHE/qt-$QT_VERSION-mingw64
WIN_BUILD=$ROOT/build-windows
TOOLCHAIN=$ROOT/cmake/mingw-w64-x86_64.cmake

# Wall and processor time of each stage, like ./test's.
stage_name="" stage_wall=0 stage_cpu=0 times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
cpu_seconds() {
    awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); s += t[1] * 60 + t[2] } }
         END { printf "%d", s }' "$times_file"
}
stage() {
    local cpu
    times >"$times_file"
    cpu=$(cpu_seconds)
    [[ -n $stage_name ]] &&
        printf '== windows %-22s %4d s wall, %5d s processor (%s jobs)\n' "$stage_name" \
            $((SECONDS - stage_wall)) $((cpu - stage_cpu)) "$JOBS"
    stage_name=${1:-} stage_wall=$SECONDS stage_cpu=$cpu
}

stage "install"
source scripts/setup.sh
# shellcheck disable=SC2034 # read by brindle_install_missing
BRINDLE_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
    libx11-dev dpkg-dev g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 zip unzip
    wine wine64 fonts-wine xvfb xauth xdotool imagemagick librsvg2-bin fonts-liberation x11-utils)
brindle_install_missing

# --- Qt's source -------------------------------------------------------------------------
stage "qt source"
SRC=$CACHE/src
QT_SRC=$SRC/qt6-base-$QT_VERSION+dfsg
if [ ! -f "$QT_SRC/.brindle-unpacked" ]; then
    # apt with its own lists and cache: the system's configuration stays as it is.
    APT=$CACHE/apt
    rm -rf "$APT"
    mkdir -p "$APT/sources.list.d" "$APT/lists/partial" "$APT/cache/archives/partial"
    : >"$APT/sources.list"
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$APT/sources.list"
    fi
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        sed 's/^Types:.*/Types: deb-src/' "$f" >"$APT/sources.list.d/$(basename "$f")"
    done
    for f in /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$APT/sources.list.d/$(basename "$f")"
    done
    apt_private=(-o "Dir::Etc::SourceList=$APT/sources.list"
        -o "Dir::Etc::SourceParts=$APT/sources.list.d"
        -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache=$APT/cache"
        -o "APT::Sandbox::User=root")
    apt-get "${apt_private[@]}" update -qq
    rm -rf "$SRC"
    mkdir -p "$SRC"
    (cd "$SRC" && apt-get "${apt_private[@]}" source -qq "qt6-base=$QT_PACKAGE_VERSION") \
        >"$CACHE/qt-source.log" 2>&1 || { cat "$CACHE/qt-source.log"; exit 1; }
    [ -f "$QT_SRC/configure" ] || { echo "no Qt source in $QT_SRC" >&2; exit 1; }
    touch "$QT_SRC/.brindle-unpacked"
fi

# --- Qt for MinGW ------------------------------------------------------------------------
stage "qt build"
# Only what the program uses; the bundled libraries where Windows has none of its own.
QT_CONFIGURE=(-release -shared -xplatform win32-g++ -qt-host-path /usr
    -nomake tests -nomake examples -no-dbus -no-opengl -no-feature-vulkan -no-feature-sql
    -no-feature-network -no-feature-printsupport -no-feature-testlib -no-feature-xml
    -no-feature-concurrent -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-harfbuzz
    -qt-doubleconversion -no-freetype -no-feature-tabletevent)
# The line and the tool chain's text decide whether the cached Qt is still the one asked for;
# the folders are left out, so another checkout shares the cache.
QT_KEY=$( (echo "$QT_PACKAGE_VERSION ${QT_CONFIGURE[*]}"; cat "$TOOLCHAIN") | sha256sum | cut -c1-64)
if [ "$(cat "$QT_PREFIX/.brindle-configure" 2>/dev/null)" != "$QT_KEY" ]; then
    QT_BUILD=$CACHE/qt-$QT_VERSION-mingw64-build
    rm -rf "$QT_BUILD" "$QT_PREFIX"
    mkdir -p "$QT_BUILD"
    (
        cd "$QT_BUILD"
        "$QT_SRC/configure" -prefix "$QT_PREFIX" "${QT_CONFIGURE[@]}" -- \
            "-DCMAKE_TOOLCHAIN_FILE=$TOOLCHAIN" \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
        cmake --build . --parallel "$JOBS"
        cmake --install .
    ) >"$CACHE/qt-build.log" 2>&1 || {
        tail -n 40 "$CACHE/qt-build.log"
        echo "the Qt build failed (see $CACHE/qt-build.log)" >&2
        exit 1
    }
    echo "$QT_KEY" >"$QT_PREFIX/.brindle-configure"
    rm -rf "$QT_BUILD"
fi
echo "Qt for Windows: $QT_PREFIX ($(du -sh "$QT_PREFIX" | cut -f1))"

# --- the native build: pictures, and the smoke test's reference ----------------------------
stage "native build"
if [ -z "$NATIVE" ]; then
    NATIVE=$WIN_BUILD/native
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "$NATIVE" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLE_WITH_TESTS=OFF \
        -DBRINDLE_WITH_BENCH=OFF "${launcher[@]}" >/dev/null
    cmake --build "$NATIVE" -j "$JOBS" --target brindle
fi
for need in bin/brindle bin/images/weapons bin/images/vehicles; do
    [ -e "$NATIVE/$need" ] || { echo "$NATIVE is not a native build: no $need" >&2; exit 1; }
done

# --- Brindle for Windows -----------------------------------------------------------------
stage "brindle build"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# -O2 as the Linux build has: at -O3 GCC 12 warns of an overlap inside std::string that
# cannot happen (-Wrestrict), and warnings are errors.
cmake -S . -B "$WIN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    "-DCMAKE_TOOLCHAIN_FILE=$TOOLCHAIN" "-DCMAKE_FIND_ROOT_PATH=$QT_PREFIX" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBRINDLE_WITH_TESTS=OFF -DBRINDLE_WITH_BENCH=OFF -DBRINDLE_WERROR=ON \
    "-DBRINDLE_PLACEHOLDER_PICTURES=$NATIVE/bin/images" "${launcher[@]}" >/dev/null
cmake --build "$WIN_BUILD" -j "$JOBS"

# --- the zip -----------------------------------------------------------------------------
stage "zip"
VERSION=$(sed -n 's/^project(Brindle VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
NAME=Brindle-$VERSION-windows-x86_64
STAGE_DIR=$WIN_BUILD/dist/Brindle-$VERSION
rm -rf "$WIN_BUILD/dist"
mkdir -p "$STAGE_DIR/licences" dist
MINGW=x86_64-w64-mingw32
for exe in brindle.exe brindle-cli.exe; do
    $MINGW-strip -o "$STAGE_DIR/$exe" "$WIN_BUILD/bin/$exe"
done
cp assets/peds.txt assets/weapons.txt "$STAGE_DIR/"
cp -r "$WIN_BUILD/bin/images" "$STAGE_DIR/"
# The plugins the program loads: the platform, the native look, the JPEG pictures.
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qjpeg.dll; do
    mkdir -p "$STAGE_DIR/$(dirname "$plugin")"
    $MINGW-strip -o "$STAGE_DIR/$plugin" "$QT_PREFIX/plugins/$plugin"
done
# Every DLL those name, and those they name in turn, from Qt and the MinGW run time; what is
# found in neither comes with Windows.
RUNTIME_DIRS=("$QT_PREFIX/bin" "$(dirname "$($MINGW-g++-posix -print-file-name=libstdc++-6.dll)")"
    "/usr/$MINGW/lib")
from_windows=()
pending=("$STAGE_DIR"/*.exe "$STAGE_DIR"/*/*.dll)
while [ ${#pending[@]} -gt 0 ]; do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    while read -r dll; do
        [ -e "$STAGE_DIR/$dll" ] && continue
        found=""
        for dir in "${RUNTIME_DIRS[@]}"; do
            [ -f "$dir/$dll" ] && { found=$dir/$dll; break; }
        done
        if [ -n "$found" ]; then
            $MINGW-strip -o "$STAGE_DIR/$dll" "$found"
            pending+=("$STAGE_DIR/$dll")
        else
            from_windows+=("$dll")
        fi
    done < <($MINGW-objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
done
echo "from Windows: $(printf '%s\n' "${from_windows[@]}" | sort -fu | tr '\n' ' ')"

# The licences of what is shipped beside the program.
mkdir -p "$STAGE_DIR/licences/Qt/3rdparty" "$STAGE_DIR/licences/MinGW"
for text in LGPL-3.0-only GPL-2.0-only GPL-3.0-only Qt-GPL-exception-1.0 BSD-3-Clause MIT \
    BSL-1.0 Apache-2.0 CC0-1.0; do
    cp "$QT_SRC/LICENSES/$text.txt" "$STAGE_DIR/licences/Qt/"
done
for part in double-conversion easing harfbuzz-ng icc libjpeg libpng md4c md5 pcre2 rfc6234 \
    sha3 tinycbor blake2 zlib; do
    mkdir -p "$STAGE_DIR/licences/Qt/3rdparty/$part"
    find "$QT_SRC/src/3rdparty/$part" -maxdepth 1 -type f \( -iname "*licen[cs]e*" \
        -o -iname "copying*" -o -iname "qt_attribution.json" -o -iname "readme*" \) \
        -exec cp {} "$STAGE_DIR/licences/Qt/3rdparty/$part/" \;
done
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$STAGE_DIR/licences/MinGW/gcc-runtime.txt"
cp /usr/share/common-licenses/GPL-3 "$STAGE_DIR/licences/MinGW/GPL-3.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$STAGE_DIR/licences/MinGW/mingw-w64.txt"
sed -e "s/@VERSION@/$VERSION/g" -e "s/@QT_PACKAGE_VERSION@/$QT_PACKAGE_VERSION/g" \
    -e "s|@QT_CONFIGURE@|${QT_CONFIGURE[*]}|" packaging/windows/README.txt.in |
    sed 's/$/\r/' >"$STAGE_DIR/README.txt"
rm -f "dist/$NAME.zip"
(cd "$WIN_BUILD/dist" && zip -q -r -9 "$ROOT/dist/$NAME.zip" "Brindle-$VERSION")
echo "dist/$NAME.zip: $(du -k "dist/$NAME.zip" | cut -f1) KiB, $(unzip -Z1 "dist/$NAME.zip" | grep -vc '/$') files"

if [ "$SMOKE" = 1 ]; then
    stage "smoke test"
    scripts/windows-smoke.sh "dist/$NAME.zip" "$NATIVE"
fi
stage
