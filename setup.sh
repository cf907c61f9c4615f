#!/usr/bin/env bash
# Sets up Sarvo on Debian 12 and then plays it or tests it.
#   ./setup.sh play [sarvo arguments...]   install what is missing, build, start the game
#   ./setup.sh test                        install what is missing, build, run every test
#   ./setup.sh test-asan                   the same with AddressSanitizer and UBSan
#   ./setup.sh test-ubsan                  the same built with clang and UBSan (vptr checks too)
#   ./setup.sh test-clang-asan             the same built with clang, ASan and UBSan (vptr checks
#                                          too): what CI runs in place of the two above
#   ./setup.sh fuzz [SECONDS] [PRESET]     build the fuzzers and run each for SECONDS (60); PRESET
#                                          fuzz (optimised, the default) or clang-asan (the test
#                                          build's own fuzzers: what CI runs, no second build)
#   ./setup.sh soak [LEVELS]               the autopilot plays Level01 LEVELS times (1000) in one
#                                          process; fails on a crash or on RSS growing past 5%
#   ./setup.sh build                       install what is missing and build only
#   ./setup.sh web                         build the game for the web into build/web (emscripten;
#                                          its libraries once into build/web-deps from Debian sources)
#   ./setup.sh test-web                    the web build in headless chromium against the desktop's run
#   ./setup.sh install                     install what is missing only
# SARVO_WERROR=ON makes warnings in the project's code errors; SARVO_LINE_TABLES_ONLY=ON keeps only
# the debug information stack traces need, for faster builds (CI sets both); SARVO_JOBS sets how
# many compile and test jobs run at once (all cores by default).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  clang-14 libclang-rt-14-dev llvm-14
  libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libbullet-dev libbox2d-dev libglm-dev nlohmann-json3-dev libsqlite3-dev libfmt-dev
  libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev libboost-dev
)
# Only the web commands install these.
WEB_PACKAGES=(emscripten node-acorn chromium dpkg-dev tcl8.6 python3 fonts-dejavu-core)
JOBS="${SARVO_JOBS:-$(nproc)}"
FUZZERS=(scene_reader level_reader input_recording fields_json)

# install_missing [web]: the desktop packages, and with "web" the web build's as well.
install_missing() {
  local missing=() wanted=("${PACKAGES[@]}")
  [ "${1:-}" = web ] && wanted+=("${WEB_PACKAGES[@]}")
  for p in "${wanted[@]}"; do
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
  cmake --preset "$preset" -DSARVO_WERROR="${SARVO_WERROR:-OFF}" \
    -DSARVO_LINE_TABLES_ONLY="${SARVO_LINE_TABLES_ONLY:-OFF}" >/dev/null
  cmake --build --preset "$preset" -j "$JOBS"
}

# The web page in build/web. Emscripten's JavaScript optimizer finds Debian's acorn module only
# through NODE_PATH (the node on PATH may not be Debian's).
build_web() {
  web/build-deps.sh "$JOBS"
  export NODE_PATH="$(web/acorn-path.sh)${NODE_PATH:+:$NODE_PATH}"
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$JOBS"
}

# Each fuzzer of the given build folder from its seed corpus (tests/data/fuzz/<name>/, read only)
# for the given seconds, with fuzz/<name>.dict where there is one. New inputs it finds go to
# build/fuzz/corpus/<name>/, a crashing input to build/fuzz/findings/.
fuzz() {
  local seconds="$1" binaries="$2" status=0
  mkdir -p build/fuzz/findings
  for name in "${FUZZERS[@]}"; do
    mkdir -p "build/fuzz/corpus/$name"
    local dict=()
    [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
    echo "fuzz: $name for $seconds s"
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=0" UBSAN_OPTIONS="print_stacktrace=1" \
      "$binaries/fuzz/fuzz_$name" "${dict[@]}" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$name-" \
        "build/fuzz/corpus/$name" "tests/data/fuzz/$name" 2> "build/fuzz/$name.log" || status=1
    grep -E "^stat::number_of_executed_units|^SUMMARY|^==[0-9]+==ERROR|Test unit written" "build/fuzz/$name.log" || true
  done
  [ $status -eq 0 ] || echo "fuzz: a fuzzer found a fault; see build/fuzz/*.log and build/fuzz/findings/" >&2
  return $status
}

cmd="${1:-play}"
[ $# -gt 0 ] && shift
case "$cmd" in
  install)
    install_missing ;;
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
    ctest --preset default -j "$JOBS" ;;
  test-asan)
    install_missing; build asan
    ctest --preset asan -j "$JOBS" ;;
  test-ubsan)
    install_missing; build clang-ubsan
    ctest --preset clang-ubsan -j "$JOBS" ;;
  test-clang-asan)
    install_missing; build clang-asan
    ctest --preset clang-asan -j "$JOBS" ;;
  fuzz)
    preset="${2:-fuzz}"
    case "$preset" in
      fuzz|clang-asan) ;;
      *) echo "fuzz: the preset must be fuzz or clang-asan, not '$preset'" >&2; exit 2 ;;
    esac
    install_missing; build "$preset"
    fuzz "${1:-60}" "build/$preset" ;;
  soak)
    install_missing; build default
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./build/default/tools/soak/sarvo-soak --levels "${1:-1000}" ;;
  web)
    install_missing web; build_web
    echo "The page is in build/web: serve it with  python3 -m http.server -b 127.0.0.1 -d build/web 8000" ;;
  test-web)
    install_missing web; build default; build_web
    python3 web/test-web.py build/web build/default/app/sarvo build/web-test ;;
  *)
    echo "usage: ./setup.sh [play|test|test-asan|test-ubsan|test-clang-asan|fuzz [SECONDS] [PRESET]|soak [LEVELS]|build|install|web|test-web] [sarvo arguments...]" >&2
    exit 2 ;;
esac
