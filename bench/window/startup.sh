#!/usr/bin/env bash
# Start-up to the first presented frame: the bare SDL2 window against the game, interleaved on one
# virtual display, each game run with a fresh data dir (a new player). Prints both medians and the ratio.
# Two clocks per run: "in-process" is the number the program logs (from the top of main / the window
# runner), "from exec" is taken here from just before the fork to the moment that log line arrives, so
# it also holds loading the shared libraries and static set-up.
# Usage: startup.sh [BUILD_DIR] [RUNS]   (BUILD_DIR holds sproutwall and sproutwall_bare_window)
# Then, where BUILD_DIR has sproutwall_startup_phases, the median of each step of the game's start-up.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build-release}" && pwd)
runs=${2:-21}
game=$build/sproutwall bare=$build/sproutwall_bare_window
for f in "$game" "$bare"; do [ -x "$f" ] || { echo "missing $f (build it first)" >&2; exit 2; }; done

if [ -z "${SPROUTWALL_BENCH_ON_XVFB:-}" ]; then
  for tool in xvfb-run Xvfb; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (apt-get install -y xvfb xauth)" >&2; exit 2; }
  done
  SPROUTWALL_BENCH_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 540x960x24" "$0" "$build" "$runs"
fi

# Both draw with SDL's software renderer, whatever the machine has.
export SPROUTWALL_RENDERER=software LC_ALL=C
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/out"

# One run: prints "IN_PROCESS_MS FROM_EXEC_MS". A program that keeps running is closed once it logged.
run_once() {
  local t0 t1="" line inproc="" pid
  t0=$EPOCHREALTIME
  timeout 30 "$@" >"$work/out" 2>&1 &  # passes the TERM below on
  pid=$!
  while IFS= read -r line; do
    if [ -z "$t1" ] && [[ $line =~ first\ frame\ presented\ ([0-9]+)\ ms ]]; then
      t1=$EPOCHREALTIME inproc=${BASH_REMATCH[1]}
      kill -TERM "$pid" 2>/dev/null || true
    fi
  done <"$work/out"
  wait "$pid" || true
  [ -n "$inproc" ] || { echo "no first-frame line from $1" >&2; return 1; }
  awk -v a="$t0" -v b="$t1" -v i="$inproc" 'BEGIN { printf "%d %.1f\n", i, (b - a) * 1000 }'
}

run_bare() { run_once "$bare"; }
run_game() {
  local dir
  dir=$(mktemp -d "$work/data.XXXXXX")
  run_once "$game" --data-dir "$dir"
  rm -rf "$dir"
}

# One of each first to warm the page cache; then rounds alternate which of the two goes first.
run_bare >/dev/null
run_game >/dev/null
: >"$work/bare.txt" && : >"$work/game.txt"
for ((i = 0; i < runs; i++)); do
  if ((i % 2 == 0)); then
    run_bare >>"$work/bare.txt"
    run_game >>"$work/game.txt"
  else
    run_game >>"$work/game.txt"
    run_bare >>"$work/bare.txt"
  fi
done

median() {  # column of a file
  sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
spread() {
  sort -n -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { printf "%s..%s", v[1], v[NR] }'
}
echo "runs: $runs each, interleaved, software renderer, Xvfb 540x960x24"
printf '%-22s %12s %12s %16s %16s\n' "" "in-process" "from exec" "in-process range" "from exec range"
for who in bare game; do
  printf '%-22s %10s ms %10s ms %16s %16s\n' "$who" "$(median "$work/$who.txt" 1)" "$(median "$work/$who.txt" 2)" \
    "$(spread "$work/$who.txt" 1)" "$(spread "$work/$who.txt" 2)"
done
awk -v gi="$(median "$work/game.txt" 1)" -v bi="$(median "$work/bare.txt" 1)" \
  -v ge="$(median "$work/game.txt" 2)" -v be="$(median "$work/bare.txt" 2)" \
  'BEGIN { printf "ratio game / bare: in-process %.2f x, from exec %.2f x (budget 1.2 x)\n", gi / bi, ge / be }'

phases=$build/sproutwall_startup_phases
[ -x "$phases" ] || exit 0
: >"$work/phases.txt"
for ((i = 0; i < runs; i++)); do
  dir=$(mktemp -d "$work/data.XXXXXX")
  "$phases" "$dir" 2>/dev/null | awk -v r="$i" 'NF == 2 { print r, $1, $2 }' >>"$work/phases.txt"
  rm -rf "$dir"
done
echo
echo "game start-up by step (median of $runs, ms; later_* are frames 2-30 for comparison):"
awk '$1 == 0 { print $2 }' "$work/phases.txt" | while read -r step; do
  awk -v s="$step" '$2 == s { print $3 }' "$work/phases.txt" | sort -n |
    awk -v s="$step" '{ v[NR] = $1 } END { printf "  %-24s %8.2f\n", s, (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
done
