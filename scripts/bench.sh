#!/usr/bin/env bash
# Builds the benchmark programs without sanitizers, in a build of their own, and runs them.
#   scripts/bench.sh [NAME] [ARGS...]   NAME picks bench/bench_NAME.cpp (default: every one);
#   ARGS go to the program (bench_protocol: MB of the large run; bench_startup: rounds).
set -euo pipefail
cd "$(dirname "$0")/.."

targets=()
if [ $# -gt 0 ] && [ -f "bench/bench_$1.cpp" ]; then
  targets=("bench_$1")
  shift
else
  for source in bench/bench_*.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("$name")
  done
fi

./scripts/setup.sh

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEVO_BENCH=ON -DZEVO_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target "${targets[@]}"
# The start-up benchmark shows windows: offscreen without a display.
[ -z "${DISPLAY:-}" ] && export QT_QPA_PLATFORM=offscreen
for target in "${targets[@]}"; do
  echo "== $target"
  "$build/bench/$target" "$@"
done
