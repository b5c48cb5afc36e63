#!/usr/bin/env bash
# Checks every tracked .h/.cpp against .clang-format with one pinned clang-format, so versions never argue.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tool=clang-format-14
if ! command -v "$tool" >/dev/null 2>&1; then
  echo "error: $tool is not installed (bash scripts/setup.sh test installs it)" >&2
  exit 1
fi
cd "$root"
mapfile -t files < <(git ls-files -- '*.h' '*.cpp')
if [ ${#files[@]} -eq 0 ]; then
  echo "error: no tracked .h/.cpp files (the check needs a git checkout)" >&2
  exit 1
fi
if ! "$tool" --style=file --dry-run -Werror "${files[@]}"; then
  echo "format check: run $tool -i on the files above" >&2
  exit 1
fi
echo "format check: ${#files[@]} files match .clang-format"
