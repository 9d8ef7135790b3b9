#!/usr/bin/env bash
# Builds the benchmark programs without sanitizers, in a build of their own, and runs them.
#   scripts/bench.sh [MB]            all of them (MB: size of the protocol's large run, default 100)
#   scripts/bench.sh NAME [ARGS...]  only bench_NAME (protocol, upgrade) with its arguments
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEVO_BENCH=ON -DZEVO_TESTS=OFF >/dev/null
if [ $# -gt 0 ] && [ -n "${1//[0-9.]/}" ]; then
  name=$1
  shift
  cmake --build "$build" -j 4 --target "bench_$name"
  "$build/bench/bench_$name" "$@"
  exit
fi
cmake --build "$build" -j 4 --target bench_protocol bench_upgrade
"$build/bench/bench_protocol" "$@"
"$build/bench/bench_upgrade"
