#!/usr/bin/env bash
# Plays the real game in a window on a virtual X display: one click on the quick-buy button, then the
# window is closed and the saved record must show the gold spent and a new level-0 plant on the grid.
# Usage: window_smoke.sh GAME OUT_DIR CLICK_X CLICK_Y (click position in window pixels of a 540x960 window)
set -u
game=$1 out=$2 x=$3 y=$4
for tool in xvfb-run xdotool python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
# The window loads the system's display and bus libraries, which keep allocations until exit; leak
# checking of the game's own code is the unit tests' job.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
rm -rf "$out" && mkdir -p "$out/data"
# No banner over the bottom bar: the click is at a fixed place. The network probe goes to a closed
# loopback port, so the splash takes its short offline step.
echo '{"ads": {"fill": "never"}, "network": {"probe_url": "http://127.0.0.1:9/"}}' >"$out/data/settings.json"
python3 - "$out/data/prefs.json" <<'PY'
import datetime, json, sys
record = {"Gold": 1000.0, "SlotUnlockedCount": 5, "DoneHardTut": True,
          "LastOnlineDay": datetime.date.today().timetuple().tm_yday}
json.dump({"NewUserLab": 1, "PP_PLAYER_DATA": json.dumps(record, separators=(",", ":"))}, open(sys.argv[1], "w"))
PY
xvfb-run -a -s "-screen 0 540x960x24" bash -c '
  "$0" --data-dir "$1/data" >"$1/game.log" 2>&1 &
  pid=$!
  win=$(xdotool search --sync --onlyvisible --name "^Sproutwall$" | head -n 1)
  # Past the splash: the store has loaded the record.
  for _ in $(seq 300); do grep -qs "Loading Data" "$1/game.log" && break; sleep 0.05; done
  sleep 1.5
  # Like a person: move there, press, hold a moment, release.
  xdotool mousemove --window "$win" "$2" "$3" sleep 0.3 mousedown 1 sleep 0.15 mouseup 1
  sleep 1
  xdotool key --window "$win" F12  # the game keeps a screenshot in its data dir
  sleep 0.5
  kill -TERM "$pid"
  wait "$pid"
' "$game" "$out" "$x" "$y"
rc=$?
[ $rc -eq 0 ] || { echo "the game exited with $rc"; cat "$out/game.log"; exit 1; }
python3 - "$out/data/prefs.json" <<'PY'
import json, sys
record = json.loads(json.load(open(sys.argv[1]))["PP_PLAYER_DATA"])
gold, grid = record["Gold"], record["GridPlant"]
print("gold", gold, "grid", grid)
if not gold < 1000 or 0 not in grid:
    sys.exit("expected the quick-buy price spent and a level-0 plant on the grid")
PY
