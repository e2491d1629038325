#!/usr/bin/env bash
# Formats every C++ source of the repository with .clang-format, in place.
# With --check it changes nothing and lists the files that are not formatted
# (exit status 1 when there is any).
set -euo pipefail
cd "$(dirname "$0")/.."
format="${CLANG_FORMAT:-clang-format}"
if ! command -v "$format" > /dev/null; then
  echo "format: $format not found (apt-get install clang-format)" >&2
  exit 2
fi
# The browser backend's sources (*.web.cpp) embed JavaScript in EM_JS and
# EM_ASM macros, which a C++ formatter would break: they keep their own layout.
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' ':!:*.web.cpp')
if [ "${1:-}" = "--check" ]; then
  bad=0
  for f in "${files[@]}"; do
    if ! "$format" --style=file "$f" | cmp -s - "$f"; then
      echo "$f"
      bad=1
    fi
  done
  exit "$bad"
fi
printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$format" --style=file -i
echo "format: ${#files[@]} files formatted"
