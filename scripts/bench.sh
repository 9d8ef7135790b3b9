#!/usr/bin/env bash
# Builds the benchmark programs without sanitizers, in a build of their own, and runs them.
#   scripts/bench.sh [protocol|comtrade|waveform] [ARG]   (default: all; ARG: MB of the large COMTRADE run, default 100,
#   or samples per channel of the waveform run, default 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."

which=all
case "${1:-}" in
  protocol | comtrade | waveform) which=$1; shift ;;
esac

./scripts/setup.sh

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEVO_BENCH=ON -DZEVO_TESTS=OFF >/dev/null
targets=(bench_protocol bench_comtrade bench_waveform)
[ "$which" != all ] && targets=("bench_$which")
cmake --build "$build" -j 4 --target "${targets[@]}"
for target in "${targets[@]}"; do
  echo "== $target"
  "$build/bench/$target" "$@"
done
