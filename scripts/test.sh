#!/usr/bin/env bash
# Sets up, builds and runs every test. With BACKSPIN_SANITIZE=1 (the default in
# CI) the suite also runs once more under ASan + UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

# CI builds treat every warning as an error.
werror=()
if [ "${CI:-}" = true ]; then werror=(-DBACKSPIN_WERROR=ON); fi

scripts/setup.sh
cmake --preset release "${werror[@]}"
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"
scripts/shuffle_tests.sh build/release

if [ "${BACKSPIN_SANITIZE:-${CI:-0}}" != "0" ] && [ "${BACKSPIN_SANITIZE:-1}" != "0" ]; then
  cmake --preset asan "${werror[@]}"
  cmake --build --preset asan -j "$jobs"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # Leak checks on everywhere, the tests and the game itself; the GL driver's
  # own allocations are suppressed by name (scripts/lsan.supp).
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 ctest --preset asan -j "$jobs"
  shots=$(mktemp -d)
  for scene in Classic Levels; do
    SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
      build/asan/backspin --scene "$scene" --data-dir "$shots/$scene" --screenshot "$shots/$scene.png" --at 1
  done
  rm -rf "$shots"
fi
