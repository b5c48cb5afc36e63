#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it. Extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" build-release Release -DSPROUTWALL_TESTS=OFF -DSPROUTWALL_BENCH=OFF
exec "$root/build-release/sproutwall" "$@"
