#!/usr/bin/env bash
# Real-time factor of the headless game, whole process: game seconds played
# per wall second of `backspin --headless --autoplay perfect --scene Classic
# --matches N`, start-up and scene loads included.
#   bench/headless_rate.sh [path/to/backspin]     MATCHES=100 RUNS=5 by default
# One verbose run first reads the game seconds the run plays (the same on
# every run: the game is seeded and steps at a fixed frame time); then RUNS
# fresh processes are timed. Prints min, median and max wall seconds and the
# real-time factor of each. GAME_SECONDS=S skips the verbose run (for a build
# that does not report them: the figure of a newer build of the same game).
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/release/backspin}"
matches="${MATCHES:-100}"
runs="${RUNS:-5}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
args=(--headless --autoplay perfect --scene Classic --matches "$matches")

game="${GAME_SECONDS:-}"
if [ -z "$game" ]; then
  game=$("$bin" --data-dir "$work/v" "${args[@]}" --verbose 2>&1 |
    sed -n 's/.*headless run: [0-9]* frames, \([0-9.]*\) game seconds.*/\1/p' | tail -1)
fi
if [ -z "$game" ]; then
  echo "headless_rate: $bin did not say how many game seconds it played" >&2
  exit 1
fi
for i in $(seq 1 "$runs"); do
  t0=$(date +%s%N)
  "$bin" --data-dir "$work/d$i" "${args[@]}" >/dev/null 2>&1
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000 ))
done | sort -g | awk -v game="$game" -v matches="$matches" '
  { a[NR] = $1 / 1e6 }
  END {
    m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
    printf "%d matches, %.1f game s\n", matches, game
    printf "wall s           min %7.3f   median %7.3f   max %7.3f  (%d runs)\n", a[1], m, a[NR], NR
    printf "x real time      min %7.0f   median %7.0f   max %7.0f\n", game / a[NR], game / m, game / a[1]
  }'
