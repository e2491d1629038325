#!/usr/bin/env bash
# Sets up, builds and opens the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target backspin
exec build/release/backspin "$@"
