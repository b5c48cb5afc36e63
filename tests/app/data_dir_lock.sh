#!/usr/bin/env bash
# A second game on a data dir in use says so and exits 1 without touching it; once the first is gone it plays.
set -u
game=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/sproutwall-lock.XXXXXX")
first=
trap '[[ -n $first ]] && kill -KILL "$first" 2>/dev/null; rm -rf "$dir"' EXIT
"$game" --headless --bot greedy --seconds 1000000 --data-dir "$dir/garden" >"$dir/first.out" 2>&1 &
first=$!
for _ in $(seq 200); do
  grep -qs "load data datamanager" "$dir/garden/log.txt" && break
  sleep 0.05
done
grep -qs "load data datamanager" "$dir/garden/log.txt" || { echo "the first game did not start"; exit 1; }
"$game" --headless --seconds 1 --data-dir "$dir/garden" >"$dir/out" 2>"$dir/err"
code=$?
[[ $code -eq 1 ]] || { echo "second game: exit code $code, wanted 1"; cat "$dir/err"; exit 1; }
grep -q "is in use by another running game" "$dir/err" || { echo "no clear message:"; cat "$dir/err"; exit 1; }
[[ ! -s $dir/out ]] || { echo "the second game played:"; cat "$dir/out"; exit 1; }
kill -TERM "$first" && wait "$first"
first=
"$game" --headless --seconds 1 --data-dir "$dir/garden" >"$dir/out" 2>"$dir/err"
code=$?
[[ $code -eq 0 ]] || { echo "after the first game ended: exit code $code"; cat "$dir/err"; exit 1; }
echo "a data dir in use is refused"
