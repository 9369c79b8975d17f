#!/usr/bin/env bash
# Installs the Debian 12 packages a build needs that are missing, then
# configures and builds one build tree. Quick when nothing changed: packages
# are only asked for when missing, and CMake rebuilds only what moved.
#   scripts/setup.sh [--with LIST]... [BUILD_DIR [extra cmake options...]]
# The play list is always wanted; each --with adds one more list (test, deb,
# web). Without BUILD_DIR only the packages are installed.
set -euo pipefail
cd "$(dirname "$0")/.."

# Building and playing the game.
PLAY_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  libssl-dev libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libcli11-dev libfmt-dev
)
# The tests, the benchmarks and the fuzz targets (clang with its sanitizer
# runtimes), clang-format and python3 for the checks of the sources' layout
# and include lines, strace for the kill test, the real X server the window
# tests open, and what the Debian package's test needs to make one.
TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format strace
  xvfb
  file
  python3
)
# The game's Debian package: CPack asks dpkg-shlibdeps (build-essential
# brings it) which packages the binary's libraries come from, and file which
# of the packaged files are binaries.
DEB_PACKAGES=(
  file
)

# The web build and its browser tests (./test.sh, ./play.sh --web).
WEB_PACKAGES=(
  emscripten dpkg-dev tcl librsvg2-bin chromium nodejs python3 python3-fonttools
)

# The packages of one list, one a line.
packages_of() {
  local name="${1^^}_PACKAGES"
  if ! declare -p "$name" >/dev/null 2>&1; then
    echo "setup: there is no package list \"$1\"" >&2
    return 2
  fi
  local -n list="$name"
  printf '%s\n' "${list[@]}"
}

# Those of the packages given that dpkg does not have installed.
missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

# Root installs directly and a user through sudo. Without either there is
# nothing this script may do: it says the line to run as root and stops.
install_packages() {
  local apt=(apt-get -o DPkg::Lock::Timeout=600)
  local as=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "setup: these packages are missing and installing them needs root (there is no sudo)." >&2
      echo "Run this as root, then run this command again:" >&2
      echo "  apt-get update && apt-get install -y $*" >&2
      exit 1
    fi
    as=(sudo)
  fi
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "setup: there is no apt-get here; install these packages (Debian 12 names) yourself: $*" >&2
    exit 1
  fi
  echo "Installing: $*"
  "${as[@]}" "${apt[@]}" update -qq
  "${as[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq "$@"
}

lists=(play)
while [ "${1:-}" = "--with" ]; do
  lists+=("${2:?--with needs a list name}")
  shift 2
done

wanted=()
for list in "${lists[@]}"; do
  packages_of "$list" >/dev/null || exit 2
  mapfile -t -O "${#wanted[@]}" wanted < <(packages_of "$list")
done
mapfile -t missing < <(missing_packages "${wanted[@]}")
# Some machines bring npm with their own nodejs, which Debian's npm would fight.
if [[ " ${lists[*]} " == *" web "* ]] && ! command -v npm >/dev/null; then missing+=(npm); fi
if [ ${#missing[@]} -gt 0 ]; then
  install_packages "${missing[@]}"
fi

# Without a build folder only the packages are wanted.
[ $# -gt 0 ] || exit 0
build_dir="$1"
shift
cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
