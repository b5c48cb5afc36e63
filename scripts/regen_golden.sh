#!/usr/bin/env bash
# Rewrites every golden trace in tests/golden/ from its inputs, building the game first when needed:
#   bash scripts/regen_golden.sh [BUILD_DIR]   (default build-release, as scripts/play.sh builds it)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$root/${1:-build-release}
if [[ ! -f $dir/build.ninja ]]; then
  command -v cmake >/dev/null && command -v ninja >/dev/null || bash "$root/scripts/setup.sh"
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPROUTWALL_TESTS=OFF \
    -DSPROUTWALL_BENCH=OFF >/dev/null
fi
cmake --build "$dir" --target sproutwall -- -j"${JOBS:-$(nproc)}"
golden=$root/tests/golden
shopt -s nullglob
cases=("$golden"/*.args)
[[ ${#cases[@]} -gt 0 ]] || { echo "no golden cases in $golden" >&2; exit 1; }
for args in "${cases[@]}"; do
  name=$(basename "$args" .args)
  bash "$golden/run_case.sh" "$dir/sproutwall" "$name" "$golden/$name.trace.new"
  mv "$golden/$name.trace.new" "$golden/$name.trace"
  rm -f "$golden/$name.trace.actual"
  echo "$name: $(wc -l <"$golden/$name.trace") lines written to tests/golden/$name.trace"
done
