#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", clang++) and runs each for a
# bounded share of the fuzzing time on its seed corpus: the key store's
# MS-NRBF reader, the loaders of the preferences and achievements files, and
# the replay reader.
# Exits non-zero when a fuzzer finds a crash, a leak, a sanitizer error or
# a hang (an input that runs longer than the per-input timeout).
# Needs clang++ and its runtime (Debian: clang-14, libclang-rt-14-dev).
# FUZZ_SECONDS overrides the total run time (default 60, split evenly).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
share=$(( seconds / 3 > 0 ? seconds / 3 : 1 ))
cmake --preset fuzz
cmake --build --preset fuzz --target nrbf_reader_fuzzer saved_files_fuzzer replay_reader_fuzzer

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"

# fuzz NAME CORPUS [extra libFuzzer flags]: new inputs go to a scratch corpus
# (first directory); the committed seeds stay as they are.
fuzz() {
  local name="$1" corpus="$2"
  shift 2
  mkdir -p "$work/$name"
  local status=0
  "./build/fuzz/fuzz/$name" "$work/$name" "$corpus" "$@" \
    -max_total_time="$share" \
    -timeout=10 \
    -rss_limit_mb=2048 \
    -max_len=4096 \
    -artifact_prefix="$artifacts/" \
    -print_final_stats=1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "fuzz: $name failed (exit $status); the input is in $artifacts/" >&2
    exit "$status"
  fi
  echo "fuzz: $name ran ${share}s without a finding"
}

fuzz nrbf_reader_fuzzer fuzz/corpus -dict=fuzz/nrbf.dict
fuzz saved_files_fuzzer fuzz/saved_files_corpus -dict=fuzz/json.dict
fuzz replay_reader_fuzzer fuzz/replay_corpus -dict=fuzz/replay.dict
