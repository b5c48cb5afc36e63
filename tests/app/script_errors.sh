#!/usr/bin/env bash
# The command line refuses a broken input script before playing: a message with the line, exit code 2.
set -u
game=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/sproutwall-script.XXXXXX")
trap 'rm -rf "$dir"' EXIT
printf '# a tap\n1 down 540 100\n1 up 540\n' >"$dir/bad.txt"
"$game" --headless --data-dir "$dir/garden" --script "$dir/bad.txt" >"$dir/out" 2>"$dir/err"
code=$?
[[ $code -eq 2 ]] || { echo "exit code $code, wanted 2"; cat "$dir/err"; exit 1; }
grep -q "bad.txt:3: up needs a position" "$dir/err" || { echo "no line number in:"; cat "$dir/err"; exit 1; }
[[ ! -e $dir/garden/prefs.json ]] || { echo "the run played anyway"; exit 1; }
"$game" --headless --data-dir "$dir/garden" --script "$dir/missing.txt" >/dev/null 2>"$dir/err"
code=$?
[[ $code -eq 2 ]] || { echo "a missing script: exit code $code, wanted 2"; exit 1; }
echo "broken scripts refused"
