#!/usr/bin/env bash
# The game binary's exit codes: 0 success, 1 a failed run or tool, 2 a wrong command line.
set -u
game=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/sproutwall-exit.XXXXXX")
trap 'rm -rf "$dir"' EXIT
failures=0
Expect() {
  local want=$1
  shift
  "$game" "$@" >"$dir/out" 2>"$dir/err"
  local code=$?
  if [[ $code -ne $want ]]; then
    echo "sproutwall $*: exit code $code, wanted $want"
    cat "$dir/err"
    failures=$((failures + 1))
  fi
}
touch "$dir/not-a-dir"
echo '{"Firerates": "fast"}' >"$dir/PlantDatabase.json"

Expect 0 --help
grep -q "Exit codes: 0 success" "$dir/out" || { echo "--help does not list the exit codes"; failures=$((failures + 1)); }
Expect 0 --version
Expect 0 --headless --data-dir "$dir/garden" --seconds 0.5
Expect 0 tables dump
Expect 1 tables check "$dir/PlantDatabase.json"
Expect 1 --headless --data-dir "$dir/not-a-dir/garden" --seconds 0.5
Expect 2 --headless --data-dir "$dir/garden" --seconds nan
Expect 2 --headless --data-dir "$dir/garden" --record "$dir/session.txt"
[[ -e $dir/session.txt ]] && { echo "a refused --record wrote its file"; failures=$((failures + 1)); }
printf '1.0 down 10 10\n' >"$dir/taps.txt"
Expect 2 --screenshot "$dir/shot.png" --data-dir "$dir/garden" --script "$dir/taps.txt"
Expect 2 --headless --data-dir "$dir/garden" --seed 18446744073709551616
Expect 2 --screenshot ""
Expect 2 --no-such-option
Expect 2 tables
[[ $failures -eq 0 ]] || exit 1
echo "exit codes as documented"
