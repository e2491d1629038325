#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", clang++) and runs the key
# store's MS-NRBF reader fuzzer for a bounded time on the seed corpus.
# Exits non-zero when the fuzzer finds a crash, a leak, a sanitizer error or
# a hang (an input that runs longer than the per-input timeout).
# Needs clang++ and its runtime (Debian: clang-14, libclang-rt-14-dev).
# FUZZ_SECONDS overrides the run time (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
cmake --preset fuzz
cmake --build --preset fuzz --target nrbf_reader_fuzzer

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"

# New inputs go to the scratch corpus (first directory); the committed seeds stay as they are.
status=0
./build/fuzz/fuzz/nrbf_reader_fuzzer "$work" fuzz/corpus \
  -dict=fuzz/nrbf.dict \
  -max_total_time="$seconds" \
  -timeout=10 \
  -rss_limit_mb=2048 \
  -max_len=4096 \
  -artifact_prefix="$artifacts/" \
  -print_final_stats=1 || status=$?

if [ "$status" -ne 0 ]; then
  echo "fuzz: nrbf_reader_fuzzer failed (exit $status); the input is in $artifacts/" >&2
  exit "$status"
fi
echo "fuzz: nrbf_reader_fuzzer ran ${seconds}s without a finding"
