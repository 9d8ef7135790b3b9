#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/build-test.sh
build=build/test

source scripts/test-env.sh
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 1200

./scripts/fuzz.sh "$build" "${ZEVO_FUZZ_SECONDS:-60}"
