#!/usr/bin/env bash
# Resident memory of the windowed game while it is played on a virtual display, against the bare SDL2
# window. The window runner has no bot, so xdotool plays blind like a quick human: taps the quick-buy
# button, taps every slot (opens pots), drags slot to slot (merges equal plants, swaps the rest).
# VmRSS is read from /proc/PID/status every INTERVAL seconds; the curve and its slope are printed.
# Usage: memory.sh [BUILD_DIR] [SECONDS] [INTERVAL]   (defaults: ../../build-release, 600, 30)
# KEEP=DIR keeps the data dir (log, record and an F12 screenshot per sample) in DIR.
# MALLOC_STATS=1 has gdb make the game print glibc's malloc_stats (in use / held per heap) into its log at
# the end, which KEEP keeps.
# HEAPTRACK=FILE runs the game under heaptrack (its figures then include heaptrack's own memory) and kills
# it after the last sample, so `heaptrack_print --print-leaks 1 FILE.zst` lists what was live at that time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build-release}" && pwd)
seconds=${2:-600}
interval=${3:-30}
game=$build/sproutwall bare=$build/sproutwall_bare_window
for f in "$game" "$bare"; do [ -x "$f" ] || { echo "missing $f (build it first)" >&2; exit 2; }; done

if [ -z "${SPROUTWALL_BENCH_ON_XVFB:-}" ]; then
  for tool in xvfb-run Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (apt-get install -y xvfb xauth xdotool)" >&2; exit 2; }
  done
  SPROUTWALL_BENCH_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$build" "$seconds" "$interval"
fi

export SPROUTWALL_RENDERER=software LC_ALL=C
if [ -n "${KEEP:-}" ]; then
  work=$KEEP && rm -rf "$work" && mkdir -p "$work"
else
  work=$(mktemp -d) && trap 'rm -rf "$work"' EXIT
fi

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
# VmRSS split: heap and other private memory, mapped files (code, fonts), shared memory (the X image).
rss_parts() { awk '/^Rss(Anon|File|Shmem):/ { printf "%s ", $2 }' "/proc/$1/status" 2>/dev/null; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# The bare window, held open for a few seconds of presenting.
"$bare" --hold 12 >/dev/null &
bare_pid=$!
sleep 10
bare_rss=$(rss_kb $bare_pid)
read -r anon file shmem <<<"$(rss_parts $bare_pid)"
wait $bare_pid
echo "bare SDL2 window: VmRSS $(mb "$bare_rss") MB after 10 s (anon $(mb "$anon"), file $(mb "$file"), shmem $(mb "$shmem"))"

# A player past the first tutorial with gold to spend, so blind taps and drags make progress.
mkdir -p "$work/data"
python3 - "$work/data/prefs.json" <<'PY'
import datetime, json, sys
record = {"Gold": 2000.0, "SlotUnlockedCount": 12, "DoneHardTut": True,
          "LastOnlineDay": datetime.date.today().timetuple().tm_yday}
json.dump({"NewUserLab": 1, "PP_PLAYER_DATA": json.dumps(record, separators=(",", ":"))}, open(sys.argv[1], "w"))
PY
if [ -n "${HEAPTRACK:-}" ]; then
  heaptrack -o "$HEAPTRACK" "$game" --data-dir "$work/data" >"$work/game.log" 2>&1 &
else
  "$game" --data-dir "$work/data" >"$work/game.log" 2>&1 &
fi
pid=$!
win=$(timeout 30 xdotool search --sync --onlyvisible --name "^Sproutwall$" | head -n 1) || true
[ -n "$win" ] || { echo "the game window did not appear"; cat "$work/game.log"; exit 1; }
# Under heaptrack the game is the script's child.
[ -z "${HEAPTRACK:-}" ] || pid=$(pgrep -P "$pid" -x sproutwall)

# Window pixels of the 3 x 4 grid (world units x 50, origin at the window centre, y up).
sx=() sy=()
for y in 350 460 570 680; do for x in 155 270 385; do sx+=("$x") sy+=("$y"); done; done
tap() { xdotool mousemove --window "$win" "$1" "$2" mousedown 1 sleep 0.08 mouseup 1; }
drag() {
  local x0=$1 y0=$2 x1=$3 y1=$4 i
  xdotool mousemove --window "$win" "$x0" "$y0" mousedown 1
  for i in 1 2 3 4 5 6; do
    xdotool sleep 0.03 mousemove --window "$win" $((x0 + (x1 - x0) * i / 6)) $((y0 + (y1 - y0) * i / 6))
  done
  xdotool sleep 0.05 mouseup 1
}
play() {
  local round=0 a b
  while kill -0 "$pid" 2>/dev/null; do
    tap 270 905
    sleep 0.4
    tap "${sx[round % 12]}" "${sy[round % 12]}"
    sleep 0.3
    a=$((RANDOM % 12)) b=$((RANDOM % 12))
    [ "$a" = "$b" ] || drag "${sx[a]}" "${sy[a]}" "${sx[b]}" "${sy[b]}"
    sleep 0.4
    round=$((round + 1))
  done 2>/dev/null
}
play &
player=$!

start=$EPOCHSECONDS
printf '%8s %10s %10s %10s %10s\n' seconds "VmRSS MB" "anon MB" "file MB" "shmem MB"
: >"$work/curve.txt"
for ((t = 0; t <= seconds; t += interval)); do
  while ((EPOCHSECONDS - start < t)); do sleep 0.2; done
  kill -0 "$pid" 2>/dev/null || { echo "the game stopped early"; cat "$work/game.log"; exit 1; }
  kb=$(rss_kb "$pid")
  read -r anon file shmem <<<"$(rss_parts "$pid")"
  echo "$t $kb $anon $file $shmem" >>"$work/curve.txt"
  printf '%8d %10s %10s %10s %10s\n' "$t" "$(mb "$kb")" "$(mb "$anon")" "$(mb "$file")" "$(mb "$shmem")"
  [ -z "${KEEP:-}" ] || xdotool key --window "$win" F12
done
[ -z "${MALLOC_STATS:-}" ] || gdb -p "$pid" -batch -ex 'call (void) malloc_stats()' >/dev/null 2>&1 || true
hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
# Where the resident memory sits at the end: the largest mappings by Rss, with their anonymous part.
awk '/^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "[anon]" }
  /^Rss:/ { rss[name] += $2 } /^Anonymous:/ { anon[name] += $2 }
  END { for (n in rss) if (rss[n] >= 256) printf "%8.1f MB rss %8.1f MB anon  %s\n", rss[n] / 1024, anon[n] / 1024, n }' \
  "/proc/$pid/smaps" | sort -rn >"$work/mappings.txt"
[ -n "${KEEP:-}" ] && cp "/proc/$pid/smaps" "$work/smaps.txt"
echo "largest mappings at the end (MB resident, MB anonymous):"
head -n 12 "$work/mappings.txt"

kill "$player" 2>/dev/null || true
wait "$player" 2>/dev/null || true
if [ -n "${HEAPTRACK:-}" ]; then
  kill -KILL "$pid"
  wait || true
else
  kill -TERM "$pid"
  wait "$pid" || true
fi

# Growth: least-squares slope over the second half, when start-up allocations are long done.
awk -v half=$((seconds / 2)) -v hwm="$hwm" '
  { if ($1 >= half) { n++; sx += $1; sy += $2; sxx += $1 * $1; sxy += $1 * $2 } last = $2; if ($2 > max) max = $2 }
  END {
    slope = (n > 1 && n * sxx != sx * sx) ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : 0
    printf "game: VmRSS at the end %.1f MB, highest sample %.1f MB, VmHWM %.1f MB (budget 40 MB)\n", last / 1024, max / 1024, hwm / 1024
    printf "growth over the second half: %.1f KB per minute\n", slope * 60
  }' "$work/curve.txt"
python3 - "$work/data/prefs.json" <<'PY'
import json, sys
record = json.loads(json.load(open(sys.argv[1]))["PP_PLAYER_DATA"])
print("played to: stage", record.get("CurrentStage"), "highest plant level", record.get("HighestPlantLevel"),
      "gold", round(record.get("Gold", 0)), "grid", record.get("GridPlant"))
PY
