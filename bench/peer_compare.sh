#!/usr/bin/env bash
# The peer benchmark's scene (a ball-through-hoop scene on Bullet, 25 shots,
# 53 s of game time) on this engine, then, when the Godot peer benchmark's
# folder is given, the same figures from Godot, one after the other:
#   bench/peer_compare.sh [PEER_DIR]            (or GODOT_PEER=PEER_DIR)
#   REPS=9 RATES="60 240" bench/peer_compare.sh PEER_DIR
# PEER_DIR holds the peer's run.sh and project/ (it needs godot3-server).
# Each run is a fresh process; figures are medians over REPS runs, with the
# minimum where the peer prints one.
set -euo pipefail
cd "$(dirname "$0")/.."
bench="${BENCH:-build/release/bench/bench_peer_scene}"
peer="${1:-${GODOT_PEER:-}}"
REPS=${REPS:-9}
RATES=${RATES:-"60 240"}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

med() { sort -g | awk '{a[NR]=$1} END{if(NR==0){print "n/a"; exit} m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; print m}'; }
lo() { sort -g | head -1; }
hi() { sort -g | tail -1; }
field() { awk -v k="$2" '$1=="RESULT" && $2==k {print $3; exit}' "$1"; }

[ -x "$bench" ] || { echo "missing $bench: cmake --build --preset release --target bench_peer_scene" >&2; exit 2; }
echo "== backspin engine, the peer's scene ($bench) | host: $(nproc) cores"
for hz in $RATES; do
  echo
  echo "-- $hz Hz, one fixed step per frame, $REPS fresh processes, 25 shots (game time 53 s) --"
  printf '%-4s %9s %9s %9s %9s %9s %9s %9s %9s\n' run first_ms exit_ms rss_MiB loop_ms game/wall loop_g/w perfect offset
  : >"$tmp/agg$hz"
  for r in $(seq 1 "$REPS"); do
    o="$tmp/r${hz}_$r"
    t0=$(date +%s%N)
    "$bench" --hz "$hz" >"$o.log"
    t1=$(date +%s%N)
    awk -v t0="$t0" -v t1="$t1" -v f="$(field "$o.log" first_physics_epoch_ms)" -v rss="$(field "$o.log" peak_rss_kib)" \
        -v g="$(field "$o.log" game_s)" -v l="$(field "$o.log" loop_wall_s)" \
        -v pm="$(field "$o.log" makes_perfect)" -v om="$(field "$o.log" makes_offset)" -v r="$r" '
      BEGIN { fm = f - t0 / 1e6; em = (t1 - t0) / 1e6;
              printf "%-4s %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9s %9s\n", r, fm, em, rss / 1024, l * 1000, g / (em / 1000), g / l, pm, om
              printf "%.3f %.3f %.3f %.3f %.3f %.3f\n", fm, em, rss / 1024, l * 1000, g / (em / 1000), g / l > "/dev/stderr" }' 2>>"$tmp/agg$hz"
  done
  for stat in min med max; do
    printf '%-4s' "$stat"
    for c in 1 2 3 4 5 6; do
      case $stat in min) f=lo ;; med) f=med ;; max) f=hi ;; esac
      printf ' %9.1f' "$(cut -d' ' -f$c "$tmp/agg$hz" | $f)"
    done
    echo
  done
  echo "   first_ms/exit_ms: wall ms from exec to the first physics step / to process exit; loop_ms: first to last"
  echo "   step; game/wall: 53 game s / whole-process wall s; loop_g/w: 53 game s / loop wall s; rss: peak"
  echo "   $(grep -m1 'idle_frames' "$o.log" | cut -d' ' -f2-)"
  echo "   per-step cost, us (median over runs of each run's median; p90 in brackets):"
  for n in 1 2 3; do
    s=$(for f in "$tmp"/r${hz}_*.log; do grep "^RESULT step_us balls=$n " "$f"; done)
    sm=$(sed -E 's/.* median=([0-9.]+).*/\1/' <<<"$s" | med)
    sp=$(sed -E 's/.* p90=([0-9.]+).*/\1/' <<<"$s" | med)
    fm=$(sed -E 's/.*frame_median=([0-9.]+).*/\1/' <<<"$s" | med)
    echo "     $n ball(s) in flight: engine+physics step $sm ($sp), whole frame $fm"
  done
  echo "   last run per shot (cross_offaxis = distance from hoop axis where the centre crosses the rim plane going down):"
  grep '^RESULT shot ' "$o.log" | awk '$3 ~ /^[01]$/ || $3 ~ /^2[34]$/' | sed 's/^RESULT /     /'
  echo "     ... trigger entries $(field "$o.log" trigger_entries), makes: perfect $(field "$o.log" makes_perfect), offset $(field "$o.log" makes_offset)"
done
last=${RATES##* }
"$bench" --hz "$last" --no-balls >"$tmp/base.log"
echo
echo "baseline, same scene at ${last} Hz with no ball: $(grep '^RESULT step_us balls=0' "$tmp/base.log" | sed -E 's/RESULT step_us balls=0 n=[0-9]+ //') us per step"

if [ -n "$peer" ]; then
  echo
  [ -x "$peer/run.sh" ] || { echo "no run.sh in $peer" >&2; exit 2; }
  REPS=$REPS RATES=$RATES "$peer/run.sh"
else
  echo
  echo "(give the Godot peer benchmark's folder as the argument, or GODOT_PEER, to run it too)"
fi
