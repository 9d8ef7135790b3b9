#!/usr/bin/env bash
# Builds the benchmark programs without sanitizers, in a build of their own, and runs them.
#   scripts/bench.sh               every benchmark (each bench/bench_NAME.cpp), with its defaults
#   scripts/bench.sh NAME [ARGS]   only bench_NAME with its arguments (bench_startup: rounds)
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEVO_BENCH=ON -DZEVO_TESTS=OFF >/dev/null
if [ $# -gt 0 ]; then
  targets=("bench_$1")
  shift
else
  targets=()
  for source in bench/bench_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi
cmake --build "$build" -j 4 --target "${targets[@]}"
# The start-up benchmark shows windows: offscreen without a display.
[ -z "${DISPLAY:-}" ] && export QT_QPA_PLATFORM=offscreen
# Every benchmark runs, also after one that failed or missed its target;
# the status at the end names those.
missed=()
for target in "${targets[@]}"; do
  echo "== $target"
  if ! "$build/bench/$target" "$@"; then
    missed+=("$target")
  fi
done
if [ ${#missed[@]} -gt 0 ]; then
  echo "== failed or missed a target: ${missed[*]}" >&2
  exit 1
fi
