#!/usr/bin/env bash
# Records the replay fixtures of tests/fixtures/replays again: a solo game, a
# one-on-one and a level played in a window under Xvfb, xdotool pressing the
# screen with holds of different lengths (some too long, so refused), and a
# headless --autoplay random game. The fixture tests replay each file to the
# report lines it holds, so a change that alters play on purpose is followed
# by this one command:
#   scripts/record_replays.sh [path/to/backspin] [out-dir]
# Needs Xvfb and xdotool (Debian: xvfb, xdotool).
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$(realpath "${1:-build/release/backspin}")"
out="${2:-tests/fixtures/replays}"
mkdir -p "$out"
work=$(mktemp -d)
# A display of its own: Xvfb picks a free number and writes it out.
Xvfb -displayfd 3 -screen 0 720x1100x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "record_replays: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")" SDL_AUDIODRIVER=dummy

holds=(0.12 0.30 0.36 0.22 0.55 0.41 0.34 0.18 0.48 0.62 0.27 0.38)

# play NAME X Y GAP ARGS...: the window run, pressing at (X, Y) of the window
# every GAP seconds until the game quits after its report.
play() {
  local name=$1 x=$2 y=$3 gap=$4
  shift 4
  "$bin" --record "$out/$name.replay" --report json --data-dir "$work/$name" "$@" >"$work/$name.txt" 2>"$work/$name.log" &
  local game=$! win i=0
  win=$(xdotool search --sync --onlyvisible --name '^Backspin$' | head -1)
  sleep 2
  while kill -0 "$game" 2>/dev/null && [ "$i" -lt 200 ]; do
    xdotool mousemove --window "$win" "$x" "$y" mousedown 1 2>/dev/null || true
    sleep "${holds[$(( i % ${#holds[@]} ))]}"
    xdotool mouseup 1 2>/dev/null || true
    sleep "$gap"
    i=$(( i + 1 ))
  done
  wait "$game" || { echo "record_replays: $name failed, see $work/$name.log" >&2; cat "$work/$name.log" >&2; exit 1; }
  echo "record_replays: $name: $i presses, $(wc -l <"$work/$name.txt") report line(s), $(wc -c <"$out/$name.replay") bytes"
}

play solo 270 365 1.4 --scene Classic --seed 11
play one_on_one 270 365 1.4 --cohort AiMode2 --seed 12
play level 16 384 1.4 --scene Levels --seed 13
"$bin" --headless --record "$out/autoplay_random.replay" --report json --data-dir "$work/random" \
  --scene Classic --autoplay random --seed 14 >/dev/null
echo "record_replays: autoplay_random: $(wc -c <"$out/autoplay_random.replay") bytes"
