#!/usr/bin/env bash
# The WebAssembly build: installs what it needs, builds SDL2 and Bullet once
# with emscripten, builds the game into build/web/ and serves it.
#
#   scripts/web.sh                 build and serve on http://127.0.0.1:8080/
#   scripts/web.sh serve --lan     ... on every interface (open it from a phone)
#   scripts/web.sh build           build only
#   scripts/web.sh test            build, then run the browser test in headless chromium
#   scripts/web.sh setup           install the packages and build the dependencies only
#
# PORT sets the port. The dependencies go to .web-deps/ (git-ignored), built
# once from Debian's source packages: emscripten's own ports need a download.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
deps="$root/.web-deps"
out="$root/build/web"
cmd="${1:-serve}"
[ $# -gt 0 ] && shift

# emscripten's tools need Debian's node modules (acorn), which a node from
# elsewhere does not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

install_packages() {
  local packages=(emscripten chromium dpkg-dev cmake make ninja-build fonts-dejavu-core)
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
  local missing=()
  for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "web: installing ${missing[*]}"
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
}

# deb-src for the same suites and component as the Debian deb entry.
enable_sources() {
  if apt-get source --print-uris libsdl2 >/dev/null 2>&1; then return 0; fi
  local list=/etc/apt/sources.list.d/backspin-web-src.sources
  echo "web: adding Debian source entries ($list)"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # deb822: copy every Debian "Types: deb" stanza as deb-src.
    awk 'BEGIN{RS=""; ORS="\n\n"} /Types: deb/ && /debian/ {sub(/Types: deb/, "Types: deb-src"); print}' \
      /etc/apt/sources.list.d/debian.sources | $sudo tee "$list" >/dev/null
  else
    grep -hE '^deb .*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $sudo tee /etc/apt/sources.list.d/backspin-web-src.list >/dev/null
  fi
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
}

source_dir() {  # first unpacked folder (not the .dsc/.tar files)
  local d
  for d in "$deps"/src/$1; do [ -d "$d" ] && { echo "$d"; return; }; done
  return 1
}

build_deps() {
  local jobs="${WEB_JOBS:-4}"
  if [ ! -f "$deps/prefix/lib/libSDL2.a" ]; then
    enable_sources
    [ -n "$(source_dir 'libsdl2-2*' 2>/dev/null)" ] || (mkdir -p "$deps/src" && cd "$deps/src" && apt-get source -qq libsdl2)
    local sdl; sdl=$(source_dir 'libsdl2-2*')
    echo "web: building SDL2 from $(basename "$sdl")"
    emcmake cmake -C "$root/cmake/sdl2-emscripten-checks.cmake" -S "$sdl" -B "$deps/build/sdl2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps/prefix" \
      -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >"$deps/sdl2-configure.log" 2>&1 ||
      { tail -30 "$deps/sdl2-configure.log"; exit 1; }
    emmake make -C "$deps/build/sdl2" -j "$jobs" install >"$deps/sdl2-build.log" 2>&1 ||
      { tail -30 "$deps/sdl2-build.log"; exit 1; }
  fi
  if [ ! -f "$deps/prefix/lib/libSDL2_mixer.a" ]; then
    enable_sources
    [ -n "$(source_dir 'libsdl2-mixer-2*' 2>/dev/null)" ] || (mkdir -p "$deps/src" && cd "$deps/src" && apt-get source -qq libsdl2-mixer)
    local mixer; mixer=$(source_dir 'libsdl2-mixer-2*')
    echo "web: building SDL2_mixer from $(basename "$mixer")"
    # The game's sounds are made at start-up: only the mixer, no decoders.
    emcmake cmake -S "$mixer" -B "$deps/build/mixer" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps/prefix" \
      -DCMAKE_PREFIX_PATH="$deps/prefix" -DSDL2_DIR="$deps/prefix/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF \
      -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_GME=OFF -DSDL2MIXER_MOD=OFF \
      -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF \
      -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_INSTALL=ON >"$deps/mixer-configure.log" 2>&1 ||
      { tail -30 "$deps/mixer-configure.log"; exit 1; }
    emmake make -C "$deps/build/mixer" -j "$jobs" install >"$deps/mixer-build.log" 2>&1 ||
      { tail -30 "$deps/mixer-build.log"; exit 1; }
  fi
  if [ ! -f "$deps/prefix/lib/libBulletSoftBody.a" ]; then
    enable_sources
    [ -n "$(source_dir 'bullet-3*' 2>/dev/null)" ] || (mkdir -p "$deps/src" && cd "$deps/src" && apt-get source -qq bullet)
    local bullet; bullet=$(source_dir 'bullet-3*')
    echo "web: building Bullet from $(basename "$bullet")"
    emcmake cmake -S "$bullet" -B "$deps/build/bullet" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps/prefix" \
      -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
      -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON \
      -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_PYBULLET=OFF >"$deps/bullet-configure.log" 2>&1 ||
      { tail -30 "$deps/bullet-configure.log"; exit 1; }
    emmake make -C "$deps/build/bullet" -j "$jobs" install >"$deps/bullet-build.log" 2>&1 ||
      { tail -30 "$deps/bullet-build.log"; exit 1; }
  fi
}

setup() {
  install_packages
  build_deps
}

build_game() {
  setup
  local jobs="${WEB_JOBS:-4}"
  if [ ! -f "$root/build/web-cmake/build.ninja" ]; then
    emcmake cmake -S "$root" -B "$root/build/web-cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DBACKSPIN_TESTS=OFF -DBACKSPIN_BENCH=OFF -DBACKSPIN_WEB_PREFIX="$deps/prefix" -DBACKSPIN_WEB_OUT="$out" >/dev/null
  fi
  cmake --build "$root/build/web-cmake" -j "$jobs"
  echo "web: built $(du -ch "$out"/backspin.{js,wasm,data} | tail -1 | cut -f1) into build/web/"
}

serve() {
  local host=127.0.0.1
  [ "${1:-}" = "--lan" ] && host=0.0.0.0
  exec node "$root/web/serve.mjs" "$out" "$host" "${PORT:-8080}"
}

browser_test() {
  local dir="$root/tests/web"
  if [ ! -d "$dir/node_modules/playwright-core" ]; then
    # The driver only: the browser is Debian's chromium.
    (cd "$dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  fi
  # The desktop build writes the reference reports and save files the browser's must equal.
  [ -f "$root/build/release/build.ninja" ] || cmake --preset release >/dev/null
  cmake --build --preset release -j "${WEB_JOBS:-4}" --target backspin >"$root/build/web-desktop.log" 2>&1 ||
    { tail -30 "$root/build/web-desktop.log"; exit 1; }
  node "$dir/browser_test.mjs" --web "$out" --desktop "$root/build/release/backspin"
}

case "$cmd" in
  setup) setup ;;
  build) build_game ;;
  serve) build_game; serve "$@" ;;
  test) build_game; browser_test ;;
  *) echo "usage: scripts/web.sh [serve [--lan]|build|test|setup]" >&2; exit 2 ;;
esac
