#!/usr/bin/env bash
# Installs what is missing, makes a release build without sanitizers and starts
# the program, with its working folder (logs) and its settings in build/release/bin.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEVO_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target zevo
cd "$build/bin"
exec ./zevo "$@"
