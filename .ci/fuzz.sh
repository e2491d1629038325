#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", clang++) and runs each reader
# of outside input for a bounded time on its seed corpus: the key store's
# MS-NRBF reader (two thirds of the time) and the replay reader (one third).
# Exits non-zero when a fuzzer finds a crash, a leak, a sanitizer error or
# a hang (an input that runs longer than the per-input timeout).
# Needs clang++ and its runtime (Debian: clang-14, libclang-rt-14-dev).
# FUZZ_SECONDS overrides the total run time (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
nrbf_seconds=$(( seconds * 2 / 3 ))
replay_seconds=$(( seconds - nrbf_seconds ))
cmake --preset fuzz
cmake --build --preset fuzz --target nrbf_reader_fuzzer replay_reader_fuzzer

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"

# fuzz NAME CORPUS DICT SECONDS MAX_LEN
fuzz() {
  local name=$1 corpus=$2 dict=$3 time=$4 max_len=$5 status=0
  mkdir -p "$work/$name"
  # New inputs go to the scratch corpus (first directory); the committed seeds stay as they are.
  "./build/fuzz/fuzz/$name" "$work/$name" "$corpus" \
    -dict="$dict" \
    -max_total_time="$time" \
    -timeout=10 \
    -rss_limit_mb=2048 \
    -max_len="$max_len" \
    -artifact_prefix="$artifacts/" \
    -print_final_stats=1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "fuzz: $name failed (exit $status); the input is in $artifacts/" >&2
    exit "$status"
  fi
  echo "fuzz: $name ran ${time}s without a finding"
}

fuzz nrbf_reader_fuzzer fuzz/corpus fuzz/nrbf.dict "$nrbf_seconds" 4096
fuzz replay_reader_fuzzer fuzz/replay_corpus fuzz/replay.dict "$replay_seconds" 8192
