#!/usr/bin/env bash
# Quitting: SIGTERM to exit, for the bare SDL2 window and the game, interleaved on one virtual display.
# Each program runs until it logged its first frame and then HOLD seconds more (the game's splash has
# moved on by then), is sent SIGTERM, and the time until it has exited is taken here.
# Usage: quit.sh [BUILD_DIR] [RUNS] [HOLD]   (defaults: build-release, 11, 2)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build-release}" && pwd)
runs=${2:-11}
hold=${3:-2}
game=$build/sproutwall bare=$build/sproutwall_bare_window
for f in "$game" "$bare"; do [ -x "$f" ] || { echo "missing $f (build it first)" >&2; exit 2; }; done

if [ -z "${SPROUTWALL_BENCH_ON_XVFB:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed (apt-get install -y xvfb xauth)" >&2; exit 2; }
  SPROUTWALL_BENCH_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$build" "$runs" "$hold"
fi
export SPROUTWALL_RENDERER=software LC_ALL=C
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: prints the milliseconds from SIGTERM to the process having exited, and for the game also what
# it logged the save at quit took (0 for the bare window, which saves nothing).
run_once() {
  local pid t0 t1
  "$@" >"$work/log" 2>&1 &
  pid=$!
  for ((w = 0; w < 300; w++)); do
    grep -q "first frame presented" "$work/log" && break
    sleep 0.05
  done
  sleep "$hold"
  t0=$EPOCHREALTIME
  kill -TERM "$pid"
  wait "$pid" || true
  t1=$EPOCHREALTIME
  local save
  save=$(sed -n 's/.*quit: the save took \([0-9.]*\) ms.*/\1/p' "$work/log" | tail -n 1)
  awk -v a="$t0" -v b="$t1" -v s="${save:-0}" 'BEGIN { printf "%.1f %.2f %.1f\n", (b - a) * 1000, s, (b - a) * 1000 - s }'
}
run_bare() { run_once "$bare" --hold 60; }
run_game() {
  local dir
  dir=$(mktemp -d "$work/data.XXXXXX")
  run_once "$game" --data-dir "$dir"
  rm -rf "$dir"
}

run_bare >/dev/null
run_game >/dev/null
: >"$work/bare.txt" && : >"$work/game.txt"
for ((i = 0; i < runs; i++)); do
  if ((i % 2 == 0)); then
    run_bare >>"$work/bare.txt" && run_game >>"$work/game.txt"
  else
    run_game >>"$work/game.txt" && run_bare >>"$work/bare.txt"
  fi
done
stats() {  # FILE COLUMN
  sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%s ms (%s..%s)", m, v[1], v[NR] }'
}
echo "runs: $runs each, interleaved, SIGTERM ${hold} s after the first frame, software renderer"
echo "bare: $(stats "$work/bare.txt" 1)"
echo "game: $(stats "$work/game.txt" 1)"
echo "game, the save alone (as it logs it): $(stats "$work/game.txt" 2)"
echo "game, quit minus the save: $(stats "$work/game.txt" 3) (budget 20 ms)"
