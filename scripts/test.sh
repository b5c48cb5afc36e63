#!/usr/bin/env bash
# Installs what is missing, builds the game with its tests (warnings are errors) and runs them all.
# scripts/test.sh [DIR [BUILD_TYPE [extra cmake options...]]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build-tests}
type=${2:-RelWithDebInfo}
shift $(( $# > 2 ? 2 : $# ))
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$dir" "$type" -DSPROUTWALL_WERROR=ON "$@"
cd "$root/$dir"
ctest --output-on-failure -j"$(nproc)" --timeout 300
