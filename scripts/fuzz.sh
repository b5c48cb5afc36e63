#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang 14 (AddressSanitizer and UBSan) in build-fuzz/, then
# runs each from its corpus for a bounded time. Any crash, leak, timeout or sanitizer report fails the run
# and leaves the input in build-fuzz/findings/. scripts/fuzz.sh [SECONDS_PER_TARGET [TARGET...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(record prefs balance language remote_config push)
bash "$root/scripts/setup.sh" test

build="$root/build-fuzz"
jobs=$(nproc)
(( jobs > 8 )) && jobs=8
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSPROUTWALL_FUZZ=ON -DSPROUTWALL_TESTS=OFF -DSPROUTWALL_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}" -- -j"$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/findings"
failed=()
for target in "${targets[@]}"; do
  # New inputs go to a scratch corpus; the checked-in seeds stay as they are.
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== fuzz_$target for ${seconds} s"
  if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -dict="$root/fuzz/$target.dict" -artifact_prefix="$build/findings/$target-" -print_final_stats=1 \
      "$corpus" "$root/fuzz/corpus/$target" 2>"$build/fuzz_$target.log"; then
    failed+=("$target")
  fi
  grep -E "^(stat::number_of_executed_units|stat::average_exec_per_sec|#[0-9]+ +DONE)" \
    "$build/fuzz_$target.log" || true
  if grep -qE "ERROR: |runtime error:|fuzz: " "$build/fuzz_$target.log"; then
    grep -E -m5 "ERROR: |runtime error:|fuzz: |Test unit written" "$build/fuzz_$target.log" >&2
    [[ " ${failed[*]} " == *" $target "* ]] || failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "FUZZ FINDINGS: ${failed[*]} (inputs in $build/findings/, logs in $build/fuzz_*.log)" >&2
  exit 1
fi
echo "no findings"
