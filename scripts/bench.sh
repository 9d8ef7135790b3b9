#!/usr/bin/env bash
# Builds the benchmark programs without sanitizers, in a build of their own, and runs them.
#   scripts/bench.sh [MB]   (size of the large run, default 100)
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEVO_BENCH=ON -DZEVO_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target bench_protocol
"$build/bench/bench_protocol" "$@"
