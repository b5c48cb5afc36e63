#!/usr/bin/env bash
# A headless run whose saves cannot reach the disk (a file size limit stands in for a full disk) says so and
# exits 1, and the last good prefs.json stays as it was.
set -u
game=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/sproutwall-savefail.XXXXXX")
trap 'rm -rf "$dir"' EXIT
"$game" --headless --bot greedy --seconds 30 --data-dir "$dir/garden" >"$dir/out" 2>"$dir/err"
code=$?
[[ $code -eq 0 ]] || { echo "the first run: exit code $code"; cat "$dir/err"; exit 1; }
cp "$dir/garden/prefs.json" "$dir/good.json"
rm -f "$dir/garden/log.txt"
# Ignored, a write past the limit fails with EFBIG instead of killing the process. The limit binds the
# game's own files; its stderr goes through a pipe to a file written without it.
(trap '' XFSZ; ulimit -f 1; exec "$game" --headless --bot greedy --seconds 600 --data-dir "$dir/garden") \
  2>&1 >/dev/null | cat >"$dir/err"
code=${PIPESTATUS[0]}
[[ $code -eq 1 ]] || { echo "saves failed: exit code $code, wanted 1"; cat "$dir/err"; exit 1; }
grep -q "writes of the saved game failed, the last with: .*File too large" "$dir/err" ||
  { echo "no clear message:"; cat "$dir/err"; exit 1; }
[[ $(grep -c "prefs: cannot write" "$dir/err") -eq 1 ]] || { echo "the failure is not logged once:"; cat "$dir/err"; exit 1; }
grep -q "Notice: Your progress could not be saved" "$dir/err" || { echo "the player was not told"; exit 1; }
cmp -s "$dir/good.json" "$dir/garden/prefs.json" || { echo "the last good prefs.json changed"; exit 1; }
if compgen -G "$dir/garden/prefs.json.tmp*" >/dev/null; then echo "a temp file was left"; exit 1; fi
echo "a failed save is reported and the last good file kept"
