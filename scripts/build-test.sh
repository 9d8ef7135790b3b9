#!/usr/bin/env bash
# Installs what is missing and builds the sanitizer test build (clang,
# AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors, the
# fuzz targets) in build/test.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

build=build/test
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DZEVO_SANITIZE=ON -DZEVO_WERROR=ON -DZEVO_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
