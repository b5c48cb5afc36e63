#!/usr/bin/env bash
# The window game on a data dir that another game holds tells the player in its window, waits until the
# message is dismissed, and exits 1. Usage: data_dir_in_use.sh GAME OUT_DIR (skipped without xvfb/xdotool).
set -u
game=$1 out=$2
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
rm -rf "$out" && mkdir -p "$out"
"$game" --headless --bot greedy --seconds 1000000 --data-dir "$out/data" >/dev/null 2>&1 &
holder=$!
trap 'kill -KILL "$holder" 2>/dev/null' EXIT
for _ in $(seq 200); do
  grep -qs "load data datamanager" "$out/data/log.txt" && break
  sleep 0.05
done
xvfb-run -a -s "-screen 0 540x960x24" bash -c '
  "$0" --data-dir "$1/data" >"$1/game.out" 2>"$1/game.err" &
  pid=$!
  sleep 3
  kill -0 "$pid" 2>/dev/null || { echo "the game did not wait for the message to be read"; exit 3; }
  # A message box takes Return; the message drawn in the window takes a click.
  xdotool key Return 2>/dev/null
  win=$(xdotool search --name "^Sproutwall$" | head -n 1)
  [ -n "$win" ] && xdotool mousemove --window "$win" 270 480 click 1
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { echo "the message was not dismissed"; kill -KILL "$pid"; exit 3; }
  wait "$pid"  # its exit code; the checks above exit 3
' "$game" "$out"
rc=$?
[ $rc -eq 1 ] || { echo "the game exited with $rc, wanted 1"; cat "$out/game.err"; exit 1; }
grep -q "is in use by another running game" "$out/game.err" || { echo "no message on stderr"; cat "$out/game.err"; exit 1; }
[ ! -s "$out/game.out" ] || { echo "the game wrote to stdout:"; cat "$out/game.out"; exit 1; }
echo "the window said the data dir is in use and exited 1"
