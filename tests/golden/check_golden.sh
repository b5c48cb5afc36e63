#!/usr/bin/env bash
# Compares one golden case's trace with its checked-in file: check_golden.sh GAME NAME [OUT_DIR]. On a
# mismatch the trace is left in OUT_DIR/NAME.trace.actual (default: beside the golden) and the first
# differing line is shown.
set -uo pipefail
game=$1 name=$2
here=$(cd "$(dirname "$0")" && pwd)
out=${3:-$here}
mkdir -p "$out"
golden=$here/$name.trace actual=$out/$name.trace.actual
regen="bash scripts/regen_golden.sh"
bash "$here/run_case.sh" "$game" "$name" "$actual" || { echo "golden case $name did not run"; exit 1; }
if [[ ! -f $golden ]]; then
  echo "no golden trace $golden (the run's trace is in $actual); write it with: $regen"
  exit 1
fi
if cmp -s "$golden" "$actual"; then
  rm -f "$actual"
  echo "$name: $(wc -l <"$golden") lines as golden"
  exit 0
fi
awk -v gold="$golden" -v name="$name" '
  function report(line, want, got) {
    printf "%s: line %d differs\n  golden: %s\n  actual: %s\n", name, line, want, got
    found = 1
  }
  { if ((getline want < gold) <= 0) { report(NR, "(golden trace ends)", $0); exit }
    if (want != $0) { report(NR, want, $0); exit } }
  END { if (!found && (getline want < gold) > 0) report(NR + 1, want, "(actual trace ends)") }' "$actual"
echo "the whole trace is in $actual; if the change is meant, rewrite the golden traces with: $regen"
exit 1
