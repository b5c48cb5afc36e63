#!/usr/bin/env bash
# Plays one golden case headless into a trace: run_case.sh GAME NAME TRACE_OUT. The case is NAME.args
# (command-line options), with NAME.prefs.json copied into a fresh data dir first and NAME.script played
# when they exist.
set -euo pipefail
game=$1 name=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
[[ -f $here/$name.args ]] || { echo "no golden case $here/$name.args" >&2; exit 2; }
data=$(mktemp -d "${TMPDIR:-/tmp}/sproutwall-golden-$name.XXXXXX")
trap 'rm -rf "$data"' EXIT
[[ -f $here/$name.prefs.json ]] && { mkdir -p "$data/garden" && cp "$here/$name.prefs.json" "$data/garden/prefs.json"; }
read -ra args < "$here/$name.args"
[[ -f $here/$name.script ]] && args+=(--script "$here/$name.script")
if ! "$game" --headless --data-dir "$data/garden" --trace "$out" "${args[@]}" >"$data/out.txt" 2>&1; then
  tail -n 20 "$data/out.txt" >&2
  exit 1
fi
