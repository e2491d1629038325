#!/usr/bin/env bash
# Start-up times of backspin, whole process, each run a fresh process:
#   headless   --headless --frames 1            (start, the classic scene built, one frame, exit)
#   windowed   --scene Classic --frames 1       (to the first presented frame of the classic scene, then exit)
#   loader     --frames 1                       (to the first presented frame of the start-up scene)
# The windowed runs need an X server: the script starts Xvfb on a spare display
# unless DISPLAY is set (or WINDOWED=0 skips them). They run with --verbose, and
# each is followed by a "  frame" row: launch to the first presented frame, from
# the wall-clock stamp the game logs when that frame is swapped (the rest of the
# whole-process figure is the exit); a build that logs no stamp has no such row.
#   bench/start_time.sh [path/to/backspin]      RUNS=21 by default
# Prints min, median and max wall milliseconds for each, and the same for
# /bin/true: the cost of starting and reaping any process from this shell, the
# floor under every figure.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/release/backspin}"
runs="${RUNS:-21}"
work=$(mktemp -d)
xpid=""
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

stats() {  # reads one figure a line, prints "min median max"
  sort -g | awk '{a[NR]=$1} END {m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2;
                                 printf "min %7.1f   median %7.1f   max %7.1f ms  (%d runs)\n", a[1], m, a[NR], NR}'
}

# time_runs LABEL ARGS...: RUNS fresh processes (one warm-up first, not counted).
# With FRAME=1, also the time to the logged first-frame stamp (see above).
time_runs() {
  local label=$1
  shift
  "$bin" --data-dir "$work/warm" "$@" >/dev/null 2>&1 || true
  : >"$work/frames"
  for i in $(seq 1 "$runs"); do
    # Bash's own clock: reading it starts no process (`date` would add its own start, ~4 ms).
    local t0 t1
    t0=$EPOCHREALTIME
    "$bin" --data-dir "$work/d$i" "$@" >/dev/null 2>"$work/log"
    t1=$EPOCHREALTIME
    echo "$t0 $t1" | awk '{printf "%.3f\n", ($2 - $1) * 1000}'
    sed -n 's/^First frame presented (wall clock \([0-9.]*\) s)$/\1/p' "$work/log" |
      awk -v t0="$t0" '{printf "%.3f\n", ($1 - t0) * 1000}' >>"$work/frames"
  done | { printf '%-10s ' "$label"; stats; }
  if [ "${FRAME:-0}" = 1 ] && [ -s "$work/frames" ]; then
    printf '%-10s ' "  frame"
    stats <"$work/frames"
  fi
}

floor() {
  for _ in $(seq 1 "$runs"); do
    local t0 t1
    t0=$EPOCHREALTIME
    /bin/true
    t1=$EPOCHREALTIME
    echo "$t0 $t1" | awk '{printf "%.3f\n", ($2 - $1) * 1000}'
  done | { printf '%-10s ' "floor"; stats; }
}

echo "backspin start-up, $(nproc) cores, $runs runs each"
floor
time_runs headless --headless --frames 1

if [ "${WINDOWED:-1}" != 0 ]; then
  if [ -z "${DISPLAY:-}" ]; then
    command -v Xvfb >/dev/null || { echo "windowed: skipped (no DISPLAY and no Xvfb)"; exit 0; }
    for n in $(seq 90 120); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break; done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xpid=$!
    export DISPLAY=":$n"
    for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  fi
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
  FRAME=1 time_runs windowed --scene Classic --frames 1 --verbose
  FRAME=1 time_runs loader --frames 1 --verbose
fi
