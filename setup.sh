#!/usr/bin/env bash
# Sets up Sarvo on Debian 12 and then plays it or tests it.
#   ./setup.sh play [sarvo arguments...]   install what is missing, build, start the game
#   ./setup.sh test                        install what is missing, build, run every test
#   ./setup.sh test-asan                   the same with AddressSanitizer and UBSan
#   ./setup.sh build                       install what is missing and build only
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libbullet-dev libbox2d-dev libglm-dev nlohmann-json3-dev libsqlite3-dev libfmt-dev
  libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev libboost-dev
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
  local preset="$1"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
}

cmd="${1:-play}"
[ $# -gt 0 ] && shift
case "$cmd" in
  build)
    install_missing; build default ;;
  play)
    install_missing; build default
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ $# -eq 0 ]; then
      echo "No display found: playing headless with the autopilot."
      exec ./build/default/app/sarvo --headless --autoplay
    fi
    exec ./build/default/app/sarvo "$@" ;;
  test)
    install_missing; build default
    ctest --preset default -j "$(nproc)" ;;
  test-asan)
    install_missing; build asan
    ctest --preset asan -j "$(nproc)" ;;
  *)
    echo "usage: ./setup.sh [play|test|test-asan|build] [sarvo arguments...]" >&2; exit 2 ;;
esac
