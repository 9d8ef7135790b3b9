#!/usr/bin/env bash
# Looks for tests that fail at random (for developers; CI does not run it).
#   scripts/stress.sh [RUNS]             the whole suite RUNS times in a row (10 unless
#                                        set), with twice as many jobs as cores, while a
#                                        release build of a second tree (build/stress-load)
#                                        is rebuilt from scratch over and over beside it;
#                                        stops at the first run that fails
#   scripts/stress.sh alone REGEX [N]    each test whose name matches REGEX on its own,
#                                        N times (50 unless set), stopping at its first
#                                        failure, under the same load
# The output of every run is kept in build/stress/.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/build-test.sh
build=build/test
logs=build/stress
mkdir -p "$logs"
source scripts/test-env.sh

load=build/stress-load
cmake -S . -B "$load" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
stop="$logs/stop-load"
rm -f "$stop"
(
  while [ ! -e "$stop" ]; do
    cmake --build "$load" --clean-first -j "$(nproc)" >/dev/null 2>&1 || true
  done
) &
loader=$!
trap 'touch "$stop"; kill "$loader" 2>/dev/null || true; wait "$loader" 2>/dev/null || true' EXIT

jobs=$(($(nproc) * 2))
if [ "${1:-}" = alone ]; then
  regex=${2:?a test name pattern}
  times=${3:-50}
  for test in $(ctest --test-dir "$build" -N -R "$regex" | sed -n 's/^ *Test *#[0-9]*: //p'); do
    echo "== $test, $times times"
    ctest --test-dir "$build" -R "^${test}\$" --output-on-failure --timeout 1200 \
      --repeat until-fail:"$times" >"$logs/$test.log" 2>&1 \
      || { echo "$test FAILED: $logs/$test.log"; exit 1; }
  done
else
  runs=${1:-10}
  for run in $(seq "$runs"); do
    echo "== run $run of $runs, ctest -j $jobs, load $(cut -d' ' -f1 /proc/loadavg)"
    ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 1200 >"$logs/run-$run.log" 2>&1 \
      || { echo "run $run FAILED: $logs/run-$run.log"; grep -E '\*\*\*|FAIL!' "$logs/run-$run.log" || true; exit 1; }
  done
fi
echo "all passed"
