#!/usr/bin/env bash
# Runs every test executable once more in a shuffled order, so that a test
# that leans on another's leftovers shows up. The seed is printed; rerun a
# failing order with BACKSPIN_TEST_SEED=<seed> scripts/shuffle_tests.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
seed="${BACKSPIN_TEST_SEED:-$(( $(date +%s) % 99999 + 1 ))}"
echo "shuffle: seed $seed"
found=0
for t in "$build"/tests/backspin_*tests; do
  [ -x "$t" ] || continue
  found=1
  echo "shuffle: $t --gtest_shuffle --gtest_random_seed=$seed"
  "$t" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1
done
if [ "$found" = 0 ]; then
  echo "shuffle: no test executable under $build/tests" >&2
  exit 1
fi
