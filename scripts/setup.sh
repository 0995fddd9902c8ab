# Shared by ./run and ./test: install what is missing, then configure and build.
# Sourced, not run: it uses and sets the caller's shell state.

BRINDLE_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libx11-dev xvfb xauth
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-liberation
  acl
)

brindle_install_missing() {
  local missing=()
  for pkg in "${BRINDLE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# brindle_build DIR [TARGET] -- [CMAKE OPTIONS]
brindle_build() {
  local dir="$1" target=""; shift
  if [ $# -gt 0 ] && [ "$1" != "--" ]; then target="$1"; shift; fi
  [ "${1:-}" = "--" ] && shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null &&
    cmake --build "$dir" -j "$(nproc)" ${target:+--target "$target"}
}
