#!/usr/bin/env bash
# Installs what is missing, checks the sources, builds the game with its tests (warnings are errors) and
# runs them all. scripts/test.sh [DIR [BUILD_TYPE [extra cmake options...]]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build-tests}
type=${2:-RelWithDebInfo}
shift $(( $# > 2 ? 2 : $# ))
bash "$root/scripts/setup.sh" test

# The source checks come first and fail the run, but the build and the tests still report too.
failed=()
Finish() {
  if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED: ${failed[*]}" >&2
    exit 1
  fi
}
python3 "$root/scripts/check_layers.py" || failed+=("layer check (scripts/check_layers.py)")
bash "$root/scripts/check_format.sh" || failed+=("format check (scripts/check_format.sh)")

bash "$root/scripts/build.sh" "$dir" "$type" -DSPROUTWALL_WERROR=ON "$@" || { failed+=("build"); Finish; }
cd "$root/$dir"
ctest --output-on-failure -j"$(nproc)" --timeout 300 || failed+=("tests")
Finish
echo "all checks and tests passed"
