#!/usr/bin/env bash
# Prints the match reports of a fixed set of seeded headless runs: 50 solo games,
# 50 one-on-one games (both computer opponents) and 10 levels. A change that should
# not alter play leaves this output byte-identical:
#   scripts/match_reports.sh > before.txt   ...change, rebuild...
#   scripts/match_reports.sh > after.txt && cmp before.txt after.txt
# The offline-earnings time stamp is the wall clock, so it is masked.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/release/backspin}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { "$bin" --headless --report json --data-dir "$work/$1" "${@:2}" 2>/dev/null; }
for seed in $(seq 1 50); do
  run "solo$seed" --scene Classic --autoplay 0.8 --seed "$seed"
done
for seed in $(seq 1 50); do
  cohort=AiMode$(( seed % 2 + 1 ))
  run "ai$seed" --cohort "$cohort" --autoplay 0.8 --seed "$seed"
done
run levels --scene Levels --autoplay 0.8 --seed 3 --matches 10 |
  sed -E 's/"OFFLINETIME_PREF":"[0-9]+"/"OFFLINETIME_PREF":"-"/'
