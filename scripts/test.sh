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
  # The GL driver (Mesa, loaded and unloaded at run time) keeps allocations past
  # exit that LeakSanitizer cannot attribute: the tests that open a GL context
  # run with leak checks off, everything else with them on.
  gl_tests='^(OffscreenRender|WindowUnderXvfb)\.'
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 ctest --preset asan -j "$jobs" -E "$gl_tests"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ctest --preset asan -j "$jobs" -R "$gl_tests"
fi
